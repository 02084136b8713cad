/*
 * Start wires the popup's events, the close button and the ad calls, then has the inherited
 * ReadCatalogue fill the grid data and register with the list. After that the events drive it: a
 * show reloads the rows and may raise the rectangle ad, a pointer-up on the close button hides the
 * popup, and a hide swaps that ad for the banner.
 */
#include "src/screens/BackGroundSelectUIPopop.h"

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"

#include <stdexcept>

namespace prankcall {

namespace {

IZelvoBridge& Bridge()
{
    // Throws instead of returning null, so the listeners can use the result unchecked.
    IZelvoBridge* bridge = GameSingleton::Instance().NativeBridge();
    if (bridge == nullptr) {
        throw std::logic_error("the root object has no native bridge");
    }
    return *bridge;
}

} // namespace

void BackGroundSelectUIPopop::Start()
{
    // The listeners sit on this popup's own events and button, which go with
    // the component's object.
    host::UIPopup* popup = GetGameObject().GetComponent<host::UIPopup>();
    popupRef = host::Ref<host::UIPopup>(popup);
    if (popup != nullptr) {
        popup->onShowStarted.AddListener([this] { Reload(); });
    }
    if (host::Button* close = closeButton.Get()) {
        close->onPointerUp.AddListener([this] {
            if (host::UIPopup* live = popupRef.Get()) {
                live->Hide();
            }
        });
    }
    if (popup != nullptr) {
        popup->onShowStarted.AddListener([] {
            if (Bridge().IsShowReloadAd()) {
                ServiceLocator::Instance().Resolve<AdsHelper>()->ShowRectAds();
            }
        });
        popup->onHideStarted.AddListener([] {
            IZelvoBridge& bridge = Bridge();
            // The switch is read again here, not remembered from the show.
            if (bridge.IsShowReloadAd()) {
                bridge.HideRECTAds();
                bridge.ShowBanner();
            }
        });
    }
    ReadCatalogue();
}

} // namespace prankcall
