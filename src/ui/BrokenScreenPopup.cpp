/*
 * Looks up the enclosing popup at start and makes the close button hide it; a missing button
 * throws.
 */
#include "src/ui/BrokenScreenPopup.h"

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/UIPopup.h"
#include "src/ui/PopupLookup.h"

#include <stdexcept>

namespace prankcall {

void BrokenScreenPopup::Start()
{
    popupRef = host::Ref<host::UIPopup>(&PopupOf(GetGameObject(), "BrokenScreenPopup"));
    host::Button* close = closeButton.Get();
    if (close == nullptr) {
        throw std::logic_error("BrokenScreenPopup has no closeButton");
    }
    // Holds the popup reference and not the component, so a press after the popup is gone does
    // nothing.
    close->onPointerUp.AddListener([popup = popupRef] {
        if (host::UIPopup* live = popup.Get()) {
            live->Hide();
        }
    });
}

} // namespace prankcall
