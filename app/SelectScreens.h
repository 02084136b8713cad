#pragma once

namespace prankcall {

// Registers the templates of the home screen, "Views/SelectModeView", and of
// the character list, "Views/SelectGunView", with its row of three tiles.
void RegisterSelectScreens();

} // namespace prankcall
