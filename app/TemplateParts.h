#pragma once

#include <string>

namespace host {
class Button;
class GameObject;
class Image;
class Text;
class UIPopup;
} // namespace host

// The pieces the desktop templates build their screens and popups of.
namespace prankcall::templates {

// The popups' animations, in seconds, where a popup has none of its own.
inline constexpr double PopupShowDuration = 0.3;
inline constexpr double PopupHideDuration = 0.2;

// A child object at the default size, or at the given one.
host::GameObject& Child(const std::string& name, host::GameObject& parent);
host::GameObject& Child(const std::string& name, host::GameObject& parent, float width, float height);

host::Image& ImageObject(const std::string& name, host::GameObject& parent);
host::Image& ImageObject(const std::string& name, host::GameObject& parent, float width, float height);

host::Text& TextObject(const std::string& name, host::GameObject& parent);

// A button whose image is its target graphic, so that the image shows its
// pressed and disabled states.
host::Button& ButtonObject(const std::string& name, host::GameObject& parent);
host::Button& ButtonObject(const std::string& name, host::GameObject& parent, float width, float height);

host::UIPopup& PopupOn(
    host::GameObject& root, double showDuration = PopupShowDuration, double hideDuration = PopupHideDuration);

} // namespace prankcall::templates
