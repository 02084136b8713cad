/*
 * Collects a star pick and acts on it, while swapping the screen's ads around the popup. Start
 * hooks the popup's show, hide and button events. The pick waits in _star until a confirm reports
 * it and chooses between the thank-you object and the bridge's rating dialog. A confirm also
 * starts a delayed close, and OnDestroy kills the waits it left behind.
 */
#include "src/ui/RatePopup.h"

#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/messaging/MessageBroker.h"
#include "host/schedule/Scheduler.h"
#include "host/ui/Button.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/OpenRatepopupEvent.h"
#include "src/ui/PopupLookup.h"

#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

constexpr const char* FreeRectKey = "show_mrec_endcall";

constexpr std::string_view BridgeUser = "the rating popup";

// Looked up on each call, so a replaced service is picked up; an AdsHelper must be registered
// before the popup first shows.
AdsHelper& Ads()
{
    return *ServiceLocator::Instance().Resolve<AdsHelper>();
}

} // namespace

// The star choice is reset on each show: index 3, which is four stars, replaces whatever was
// picked before.
void RatePopup::Start()
{
    host::UIPopup& popup = PopupOf(GetGameObject(), "RatePopup");
    _refPopup = host::Ref<host::UIPopup>(&popup);
    popup.onShowStarted.AddListener([this] {
        host::MessageBroker::Default().Publish(OpenRatepopupEvent {});
        OnClickStar(PreselectedStar);
    });
    if (host::Button* close = closeButton.Get()) {
        close->onPointerUp.AddListener([this] {
            if (host::UIPopup* live = _refPopup.Get()) {
                live->Hide();
            }
        });
    }
    popup.onShowStarted.AddListener([this] { ActionOnShow(); });
    popup.onHideStarted.AddListener([this] { ActionOnHide(); });
    FirstButtonOf(popup, "RatePopup").onPointerUp.AddListener([this] {
        OnConfirm();
        _closeRoutines.push_back(host::Scheduler::Default().RunRoutine(CloseLater()));
    });
}

// Each confirm adds its own handle, so several waits can be pending at once.
void RatePopup::OnDestroy()
{
    for (const host::RoutineHandle& routine : _closeRoutines) {
        host::Scheduler::Default().Kill(routine);
    }
}

host::Routine RatePopup::CloseLater()
{
    // Killed with the popup's object; the handle check is a second guard.
    const host::Ref<RatePopup> self(this);
    co_await host::WaitForSeconds { CloseDelay };
    // Has to come before _refPopup is read, because that member exists only while the component
    // does.
    if (!self) {
        co_return;
    }
    if (host::UIPopup* popup = _refPopup.Get()) {
        popup->Hide();
    }
    if (host::GameObject* thanks = showThankyou.Get()) {
        thanks->SetActive(false);
    }
}

// Lights every star up to the pick: with five objects, 3 turns on 0 to 3 and turns off 4. The
// index is compared as an int because an unsigned comparison would light them all for a negative
// star.
void RatePopup::OnClickStar(int star)
{
    _star = star;
    for (std::size_t i = 0; i < starObjects.size(); ++i) {
        if (host::GameObject* object = starObjects[i].Get()) {
            object->SetActive(static_cast<int>(i) <= star);
        }
    }
}

// Analytics gets the 0-based pick, so five stars is reported as 4.
void RatePopup::OnConfirm()
{
    ServiceLocator::Instance().Resolve<AnalyticHelper>()->RateGameEvent(_star);
    if (_star < FiveStars) {
        if (host::GameObject* thanks = showThankyou.Get()) {
            thanks->SetActive(true);
        }
    } else {
        host::Log::Info("alooo");
        GameSingleton::RequireBridge(BridgeUser).OpenRatePopup();
    }
}

void RatePopup::ActionOnShow()
{
    AdsHelper& ads = Ads();
    ads.HideRectAds();
    ads.HideRectAndBanner();
    if (GameSingleton::RequireBridge(BridgeUser).GetRemoteConfigBoolValue(FreeRectKey)) {
        GameSingleton::RequireBridge(BridgeUser).HideFreeMrec();
    }
    // Shown last, after the hides above have cleared the earlier ads.
    ads.ShowRectAds();
}

void RatePopup::ActionOnHide()
{
    AdsHelper& ads = Ads();
    // On other screens the ads are left as they are.
    if (!ads.IsInEndCallScreen) {
        return;
    }
    ads.HideRectAds();
    ads.HideRectAndBanner();
    ads.ShowBanner(GameConstants::ENDCALL_VIEW_ID);
    if (GameSingleton::RequireBridge(BridgeUser).GetRemoteConfigBoolValue(FreeRectKey)) {
        GameSingleton::RequireBridge(BridgeUser).ShowFreeMrec("centered", 0);
    }
}

} // namespace prankcall
