#pragma once

namespace prankcall {

class LocalizationPopup;

// Registers the template of the chat screen, "Views/MessageView", with its
// reply-option row and its bubble row, and how the language popup has the
// chat's lists re-measured.
void RegisterMessageScreen();

// Points a language popup at the chat screen's two lists, when the screen is
// registered.
void LinkChatToLanguagePopup(LocalizationPopup& popup);

} // namespace prankcall
