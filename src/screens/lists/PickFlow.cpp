/*
 * Serves picks for the home screen and the character list without holding state of its own: the
 * lock and the popup mark live on GameSingleton, and the clip and character belong to the calling
 * controller. A notification flow waits or loads, checks after each wait that its owner still
 * exists, and then opens the chat or call screen. Screens are set up before they are shown. The
 * remaining parts are the camera alert and the loading and release of clips.
 */
#include "src/screens/lists/PickFlow.h"

#include "host/assets/Assets.h"
#include "host/engine/Log.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UIView.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/core/AssetLoader.h"
#include "src/core/CameraPermissionDeniedEvent.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/core/TimingHelper.h"
#include "src/screens/call/CallScreenServices.h"
#include "src/screens/call/GunViewController.h"
#include "src/screens/chat/MessageViewController.h"
#include "src/ui/AlertPopup.h"
#include "src/ui/IBehaviourOnShow.h"
#include "src/ui/PopupStackRegistry.h"
#include "src/ui/SimpleViewController.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

// The denied event must carry exactly this instruction for the alert to appear.
constexpr std::string_view SHOW_ALERT = "ShowAlert";

constexpr std::string_view BridgeUser = "the pick flows";

} // namespace

// The flag is on the root object, so all callers share one lock. A refused call starts no timer
// and so does not prolong it: with the lock taken at 0 s, a tap at 0.9 s is refused and the flag
// still drops after the first second.
bool PickFlow::TryLock()
{
    GameSingleton& root = GameSingleton::Instance();
    if (root.IsLockOpenGame) {
        return false;
    }
    root.IsLockOpenGame = true;
    // The root object lives for the run; the release looks it up when due.
    TimingHelper::WaitThenInvoke(LOCK_SECONDS, [] { GameSingleton::Instance().IsLockOpenGame = false; });
    return true;
}

host::Task<void> PickFlow::ChatFromNotification(host::Ref<host::Component> owner, const SoundConfig& soundConfig)
{
    co_await host::Delay(CHAT_FROM_NOTIFICATION_DELAY);
    // The character is a reference into the owner's field, so the owner is checked before it is
    // read.
    if (!owner) {
        co_return;
    }
    OpenChatFromNotification(soundConfig);
}

host::Task<void> PickFlow::CallFromNotification(host::Ref<host::Component> owner, const SoundConfig& soundConfig,
    std::shared_ptr<const host::VideoClip>& clip, ClipPathLog log)
{
    auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    views->ShowMiniLoading();
    // The previous clip is let go before the next load, so the owner does not hold two.
    ReleaseClip(clip);
    if (log == ClipPathLog::Written) {
        DLog::Log("load video: " + call_screens::CallClipPath(soundConfig));
    }
    // The result waits in a local, because `clip` is the owner's field and the owner may go during
    // the load.
    auto loaded = co_await LoadCallClip(soundConfig);
    if (!owner) {
        co_return;
    }
    clip = std::move(loaded);
    co_await host::Delay(CALL_FROM_NOTIFICATION_DELAY);
    if (!owner) {
        co_return;
    }
    views->HideMiniLoading();
    // Checked only after the delay, so the loading popup stays up for that time after a failed
    // load too.
    if (!clip) {
        DLog::Log("Cant load video");
        EndNotificationFlow();
        co_return;
    }
    OpenCallFromNotification(soundConfig, clip);
}

void PickFlow::EndNotificationFlow()
{
    GameSingleton::Instance().IsOpenFromNotification = false;
}

void PickFlow::OnCameraPermissionDenied(const CameraPermissionDeniedEvent& record)
{
    if (record.Instruction != SHOW_ALERT) {
        return;
    }
    const host::Ref<host::UIPopup> popup = host::PopupCatalogue::Get(std::string(GameConstants::POPUP_ALERT_NAME));
    if (!popup) {
        return;
    }
    auto* alert = popup->GetGameObject().GetComponent<AlertPopup>();
    if (alert == nullptr) {
        // An alert popup without its component is a set-up error, so it is thrown instead of
        // showing an unfilled popup.
        throw std::logic_error("popup \"" + std::string(GameConstants::POPUP_ALERT_NAME) + "\" has no alert");
    }
    alert->SetTitleTermKey("key_alert");
    alert->SetMessageTermKey("key_camera_permission_message");
    alert->SetConfirmButton([] { GameSingleton::RequireBridge(BridgeUser).ShowAppSetting(); });
    PopupStackRegistry::AddPopupToStack(
        popup, KeepCurrent {}, PopupStackRegistry::BASE_ORDER_POPUP, PopupStackRegistry::STACK_NONE);
}

// The character is taken by value, since the coroutine may still run after the caller's copy is
// gone. Load errors derived from std::exception become a warning and a null clip, so callers test
// the result instead of catching.
host::Task<std::shared_ptr<const host::VideoClip>> PickFlow::LoadCallClip(SoundConfig soundConfig)
{
    const std::string path = call_screens::CallClipPath(soundConfig);
    std::shared_ptr<const host::VideoClip> clip;
    try {
        clip = co_await ServiceLocator::Instance().Resolve<AssetLoader>()->LoadAssetAsyncU<host::VideoClip>(
            path, AssetTag::GameplayScene);
    } catch (const std::exception& error) {
        // A key the catalogue lacks, or an asset of another kind under it.
        host::Log::Warning("no clip under " + path + ": " + error.what());
    }
    co_return clip;
}

void PickFlow::ReleaseClip(std::shared_ptr<const host::VideoClip>& clip)
{
    if (!clip) {
        return;
    }
    // The key is read from the clip, so the unload comes before the reset. The reset empties the
    // caller's pointer, which makes a second call do nothing.
    host::Assets::UnloadAsset(clip->key);
    clip.reset();
}

void PickFlow::OpenChatFromNotification(const SoundConfig& soundConfig)
{
    DLog::Log("openGunViewButton PointerUp", host::Color { 1, 0, 1, 1 });
    auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    views->HideCurrentView(true);
    // The screen gets its character before it is shown.
    views->RequireController<MessageViewController>(GameConstants::MESSAGE_VIEW_NAME).Init(soundConfig, true);
    views->RequireView(GameConstants::MESSAGE_VIEW_NAME).Show();
    if (GameSingleton::RequireBridge(BridgeUser)
            .GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::INTER_NOTIFICATION_TO_CHAT))) {
        ServiceLocator::Instance().Resolve<AdsHelper>()->ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE, [] {});
    }
}

void PickFlow::OpenCallFromNotification(
    const SoundConfig& soundConfig, const std::shared_ptr<const host::VideoClip>& clip)
{
    auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    // HideCurrentView hands back the view it hid, and that view is kept as the way back from the
    // call.
    views->_lastViewToBackFromCall = host::Ref<host::UIView>(views->HideCurrentView(true));
    IZelvoBridge& bridge = GameSingleton::RequireBridge(BridgeUser);
    auto ads = ServiceLocator::Instance().Resolve<AdsHelper>();
    // The bridge is asked for a ready interstitial only when the remote switch is on; without one
    // the call opens with no ad.
    if (bridge.GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::INTER_NOTIFICATION_TO_CALL))
        && bridge.IsInterAdsAvailable()) {
        ads->ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);
    }
    // Not waiting for the interstitial.
    ads->HideRectAds();
    auto& call = views->RequireController<GunViewController>(GameConstants::GUN_VIEW_NAME);
    call.Init(soundConfig);
    // The clip is handed over after Init and before Show, so the call screen has both character
    // and clip when it appears.
    call.SetVideoClip(clip);
    views->RequireView(GameConstants::GUN_VIEW_NAME).Show();
}

} // namespace prankcall
