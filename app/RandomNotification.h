#pragma once

namespace prankcall {

// Registers the random call/message popup's template "RandomNotification"
// with the popup catalogue: the chat-message view and two video-call
// layouts, 0 a banner at the top of the screen and 1 the full-screen call.
// Every view's object is inactive until the popup activates the one it
// shows. Registering again replaces the template.
void RegisterRandomNotification();

} // namespace prankcall
