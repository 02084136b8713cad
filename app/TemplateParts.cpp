/*
 * Builds template objects in layers: each helper makes a child under a parent, adds one component
 * to it and returns a reference to that component, so the caller sets whatever else it needs. A
 * button is made on top of an image object, on the same game object.
 */
#include "app/TemplateParts.h"

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"

namespace prankcall::templates {

using host::GameObject;

GameObject& Child(const std::string& name, GameObject& parent)
{
    return GameObject::Create(name, &parent);
}

GameObject& Child(const std::string& name, GameObject& parent, float width, float height)
{
    auto& object = Child(name, parent);
    // Only the size is written; the rest of the rect stays as creation left it.
    object.Rect().sizeDelta = { width, height };
    return object;
}

host::Image& ImageObject(const std::string& name, GameObject& parent)
{
    return Child(name, parent).AddComponent<host::Image>();
}

host::Image& ImageObject(const std::string& name, GameObject& parent, float width, float height)
{
    return Child(name, parent, width, height).AddComponent<host::Image>();
}

host::Text& TextObject(const std::string& name, GameObject& parent)
{
    return Child(name, parent).AddComponent<host::Text>();
}

namespace {

host::Button& TargetingItsImage(host::Image& image)
{
    // The button joins the image's own object, so no further child appears under the parent.
    auto& button = image.GetGameObject().AddComponent<host::Button>();
    button.targetGraphic = host::Ref<host::Image>(&image);
    return button;
}

} // namespace

host::Button& ButtonObject(const std::string& name, GameObject& parent)
{
    return TargetingItsImage(ImageObject(name, parent));
}

host::Button& ButtonObject(const std::string& name, GameObject& parent, float width, float height)
{
    return TargetingItsImage(ImageObject(name, parent, width, height));
}

host::UIPopup& PopupOn(GameObject& root, double showDuration, double hideDuration)
{
    auto& popup = root.AddComponent<host::UIPopup>();
    // Both durations are written even when the caller passes none; the declaration's defaults then
    // apply.
    popup.showDuration = showDuration;
    popup.hideDuration = hideDuration;
    return popup;
}

} // namespace prankcall::templates
