#pragma once

namespace prankcall {

// Registers the settings popup ("SettingPopup": the close button, the sound,
// vibration and flash switches, the language and rate-us buttons) and the
// language popup ("LanguagePopup": one toggle per language of the loaded
// terms, in their order, one on at a time) with the popup catalogue.
void RegisterSettingsPopups();

} // namespace prankcall
