/*
 * Connects the popup's show and hide events to the inherited grid and to the bridge's ads. Start
 * registers the listeners and then reads the catalogue; after that a show reloads the list and may
 * bring up the rectangle ad, and a hide swaps that ad for the banner.
 */
#include "src/screens/extras/BackGroundSelectUIPopop.h"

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

constexpr std::string_view BridgeUser = "the background picker";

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
            // Looked up through the ref at tap time, so a tap that comes after the popup is gone
            // does nothing.
            if (host::UIPopup* live = popupRef.Get()) {
                live->Hide();
            }
        });
    }
    if (popup != nullptr) {
        popup->onShowStarted.AddListener([] {
            if (GameSingleton::RequireBridge(BridgeUser).IsShowReloadAd()) {
                ServiceLocator::Instance().Resolve<AdsHelper>()->ShowRectAds();
            }
        });
        popup->onHideStarted.AddListener([] {
            IZelvoBridge& bridge = GameSingleton::RequireBridge(BridgeUser);
            if (bridge.IsShowReloadAd()) {
                bridge.HideRECTAds();
                bridge.ShowBanner();
            }
        });
    }
    // Runs even when no popup component was found; the reload on show only redraws what is copied
    // here.
    ReadCatalogue();
}

} // namespace prankcall
