#pragma once

namespace prankcall {

// Registers the template of the chat screen, "Views/MessageView", with its
// reply-option row and its bubble row.
void RegisterMessageScreen();

} // namespace prankcall
