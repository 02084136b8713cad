#pragma once

#include "host/engine/Object.h"
#include "host/resources/Template.h"

#include <functional>
#include <string>
#include <vector>

namespace host {

class GameObject;
class UIPopup;

// The popup templates by name. Every fetch builds a fresh popup from its
// template under the popup canvas, hidden and with its object inactive, and
// hands out a weak handle: the popup destroys itself once it has finished
// hiding, and the handle then reads as absent. Main thread only.
class PopupCatalogue {
public:
    // Replaces a template registered under the same name. The template builds
    // the popup's tree with a UIPopup on its root.
    static void Register(std::string name, TemplateBuilder build);
    static bool Contains(const std::string& name);

    // A fresh hidden popup. An unknown name logs a warning and gives none; a
    // template whose root has no UIPopup throws std::logic_error.
    static Ref<UIPopup> Get(const std::string& name);

    // The object popups are built under; without one (or once it is gone) a
    // root object "PopupCanvas" covering the screen is made on first use.
    static void SetCanvas(GameObject* canvas);
    static GameObject& Canvas();

    // Runs on every fetched popup before it is handed out (the popup's
    // validation step: defaults the app gives every popup).
    static void SetValidation(std::function<void(UIPopup&)> validate);

    // The popups under the canvas that are not hidden, bottom first: by
    // sorting order, then in the order they were fetched.
    static std::vector<UIPopup*> ShownPopups();
};

} // namespace host
