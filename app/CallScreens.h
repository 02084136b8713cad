#pragma once

namespace prankcall {

// Registers the templates of the three call screens by their resource paths
// ("Views/InComingView", "Views/GameView", "Views/CallEndedView"), with the
// call clips they name from the media catalogue.
void RegisterCallScreens();

} // namespace prankcall
