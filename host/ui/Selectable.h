#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/ui/UIEvent.h"

namespace host {

class Image;

// A control the user can touch: buttons, toggles, sliders, dropdowns. Every
// selectable has pointer-up actions. A tap reaches it only while it is
// interactable (see IsInteractable); then its pointer-up actions run first
// and its own click after, as with a finger lifted on it.
class Selectable : public Component {
public:
    // Editor values.
    bool interactable = true;
    // The graphic that takes the touch; when set, it has to be a raycast target.
    Ref<Image> targetGraphic;

    UIEvent<> onPointerUp;

    // Active and enabled, interactable itself, under canvas groups that are
    // interactable and block raycasts, and its target graphic (if any) enabled
    // and a raycast target.
    bool IsInteractable() const;

    // A finger lifted on the control without a click (moved off before
    // lifting is not modelled): only the pointer-up actions. False when the
    // touch does not reach it.
    bool PointerUp();
    // A tap: pointer-up actions, then the click when the control can still
    // take it. False when the touch does not reach it.
    bool Tap();

protected:
    // The click of this kind of control.
    virtual void OnClicked() { }
};

} // namespace host
