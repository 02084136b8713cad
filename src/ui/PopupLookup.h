#pragma once

namespace host {
class Button;
class GameObject;
class UIPopup;
} // namespace host

namespace prankcall {

// The popup a component sits on: on its own object or an ancestor. Throws
// std::logic_error when there is none, naming `who`.
host::UIPopup& PopupOf(host::GameObject& object, const char* who);

// The popup's first button, depth first, also under inactive objects. Throws
// std::logic_error when it has none, naming `who`.
host::Button& FirstButtonOf(host::UIPopup& popup, const char* who);

} // namespace prankcall
