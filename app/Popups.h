#pragma once

namespace prankcall {

// Registers the screen framework's popup templates with the popup catalogue
// ("LostInternetPopup", "MiniLoadingPopup", "CommonMessagePopup",
// "AlertPopup", "ReloadPopup", "RatePopup"), makes every fetched popup take the default
// drawing order, and lets the ads facade show its no-video message through
// the message popup. Registering again replaces the templates.
void RegisterCommonPopups();

} // namespace prankcall
