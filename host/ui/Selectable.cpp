#include "host/ui/Selectable.h"

#include "host/engine/GameObject.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"

namespace host {

bool Selectable::IsInteractable() const
{
    if (!interactable || !IsActiveAndEnabled()) {
        return false;
    }
    if (Image* graphic = targetGraphic.Get(); graphic != nullptr) {
        if (!graphic->raycastTarget || !graphic->IsActiveAndEnabled()) {
            return false;
        }
    }
    const GameObject& object = GetGameObject();
    return CanvasGroup::AllowsInteraction(object) && CanvasGroup::BlocksRaycasts(object);
}

bool Selectable::PointerUp()
{
    if (!IsInteractable()) {
        return false;
    }
    onPointerUp.Invoke();
    return true;
}

bool Selectable::Tap()
{
    if (!PointerUp()) {
        return false;
    }
    // A pointer-up action may have taken the control away (disabled it,
    // made it non-interactable): the click then does not happen.
    if (IsInteractable()) {
        OnClicked();
    }
    return true;
}

} // namespace host
