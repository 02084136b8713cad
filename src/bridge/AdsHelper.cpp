/*
 * Routes ad requests to the native bridge and keeps what the bridge does not hand back: the
 * continuation waiting under each request code, and which banner was last asked for. A request
 * stores its continuation and then shows the ad; the hub callback with the same code finds it
 * again and runs it. A banner and the rectangle ad take turns, so showing one first hides the
 * other. The message hub must be registered before the constructor runs, and OnDestroy ends the
 * two hub subscriptions.
 */
#include "src/bridge/AdsHelper.h"

#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/messaging/IMessageHub.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/InterAdsCallback.h"
#include "src/bridge/VideoAdsCallback.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"

#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

constexpr std::string_view SHOW_COLLAPSIBLE_KEY = "show_collap_ad";

AdsHelper::MessagePopupPresenter& Presenter()
{
    static AdsHelper::MessagePopupPresenter presenter;
    // Registered on first use, so that an engine reset drops the installed presenter and the next
    // run starts without one.
    static const host::ResetRegistration reset { [] { presenter = nullptr; } };
    return presenter;
}

host::IMessageHub& Hub()
{
    const auto hub = ServiceLocator::Instance().Resolve<host::IMessageHub>();
    if (!hub) {
        throw std::logic_error("the message hub is registered empty");
    }
    return *hub;
}

// Callers send this before they ask whether an ad is available, so the event counts requests,
// including those that end up showing nothing.
void SendEligibleEvent(IZelvoBridge& bridge, std::string_view eventName)
{
    const std::string name(eventName);
    host::Trace::Add("analytics", name + " {}");
    bridge.LogEvent(name, {});
}

} // namespace

void AdsHelper::SetMessagePopupPresenter(MessagePopupPresenter presenter)
{
    Presenter() = std::move(presenter);
}

AdsHelper::AdsHelper(IZelvoBridge& bridge)
{
    host::IMessageHub& hub = Hub();
    _subscriptionTokens.push_back(
        hub.Subscribe<VideoAdsCallback>([this](const VideoAdsCallback& data) { OnVideoAdsCallback(data); }));
    _subscriptionTokens.push_back(
        hub.Subscribe<InterAdsCallback>([this](const InterAdsCallback& data) { OnInterAdsCallback(data); }));
    // The screen code is both the key's suffix and the array index: screen 3 reads the prefix
    // followed by "3" into slot 3. Slots no screen fills here stay 0, and GetBannerType returns
    // that 0 without a warning.
    for (const int32_t screen : { GameConstants::INCOMMING_VIEW_ID, GameConstants::CALLING_VIEW_ID,
             GameConstants::ENDCALL_VIEW_ID, GameConstants::MESSAGE_VIEW_ID }) {
        _bannerTypes.at(static_cast<std::size_t>(screen)) = bridge.GetRemoteConfigIntValue(
            std::string(GameConstants::RK_BANNER_TYPE_OF_SCREEN) + std::to_string(screen));
    }
    _mrecType = bridge.GetRemoteConfigIntValue(std::string(GameConstants::RK_MREC_TYPE));
}

AdsHelper::~AdsHelper() = default;

IZelvoBridge& AdsHelper::Bridge()
{
    return GameSingleton::RequireBridge("the ads facade");
}

void AdsHelper::StoreAction(int32_t requestCode, std::function<void()> onFinishAction)
{
    if (onFinishAction) {
        // A second continuation under the same code replaces the first and takes a new serial: the
        // first one ever stored gets 1, its replacement 2.
        requestIdToAction[requestCode] = PendingAction { std::move(onFinishAction), ++_nextSerial };
    }
}

void AdsHelper::ShowInterAds(int32_t requestCode, std::function<void()> onFinishAction)
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    // Stored before the show call, because a bridge that reports back inside that call would
    // otherwise find no continuation to run.
    StoreAction(requestCode, std::move(onFinishAction));
    IZelvoBridge& bridge = Bridge();
    SendEligibleEvent(bridge, GameConstants::EVENT_INTER_AD_ELIGIBLE);
    if (bridge.IsInterAdsAvailable()) {
        bridge.ShowInterAds(requestCode);
    }
}

void AdsHelper::ShowVideoAds(int32_t requestCode, std::function<void()> onFinishAction)
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    StoreAction(requestCode, std::move(onFinishAction));
    IZelvoBridge& bridge = Bridge();
    SendEligibleEvent(bridge, GameConstants::EVENT_REWARD_AD_ELIGIBLE);
    if (bridge.IsVideoRewardAvailable()) {
        bridge.ShowVideoAds("", requestCode);
    } else {
        ShowNoVideoMessage();
    }
}

void AdsHelper::ShowNoVideoMessage()
{
    if (!Presenter()) {
        throw std::logic_error("no message popup presenter is installed to tell that no rewarded video is ready");
    }
    Presenter()(MessagePopupRequest { GameConstants::COMMON_POPUP_NAME, GameConstants::ADS_UNAVAIL_TITLE_TEXT,
        GameConstants::ADS_UNAVAIL_MESSAGE_TEXT, MESSAGE_POPUP_BASE_SORTING_ORDER, MESSAGE_POPUP_STACK });
}

void AdsHelper::OnInterAdsCallback(const InterAdsCallback& data)
{
    RunAction(data.code);
}

void AdsHelper::OnVideoAdsCallback(const VideoAdsCallback& data)
{
    RunAction(data.requestCode);
}

// A code with nothing stored is ignored, which is the normal case for a request made without a
// continuation. If the continuation throws, its entry stays, since the erase comes after the run.
void AdsHelper::RunAction(int32_t requestCode)
{
    const auto entry = requestIdToAction.find(requestCode);
    if (entry == requestIdToAction.end()) {
        return;
    }
    // A copy runs: the continuation may store another one under its own code
    // (the desktop bridge even reports back inside the show call), which
    // replaces the entry while this one is still running.
    const PendingAction pending = entry->second;
    if (pending.action) {
        pending.action();
    }
    // Only the entry that ran leaves; one stored during the run waits for its own callback.
    const auto after = requestIdToAction.find(requestCode);
    // Looked up again because an insertion during the run can rehash the map and invalidate
    // `entry`. If serial 1 ran under code 7 and stored serial 2 under 7, the serials differ and
    // the new entry stays.
    if (after != requestIdToAction.end() && after->second.serial == pending.serial) {
        requestIdToAction.erase(after);
    }
}

int32_t AdsHelper::GetBannerType(int32_t screenCode) const
{
    // Codes 0 to 15 index the table; -1 or 16 gets the standard banner. The sign is tested before
    // the cast, which would turn a negative code into a huge index.
    if (screenCode < 0 || static_cast<std::size_t>(screenCode) >= BANNER_TYPE_COUNT) {
        DLog::LogImpl(LogKind::Warning,
            "No banner kind for screen code " + std::to_string(screenCode) + ", using the standard banner",
            DLog::DEFAULT_COLOR);
        return GameConstants::BANNER_TYPE;
    }
    return _bannerTypes.at(static_cast<std::size_t>(screenCode));
}

void AdsHelper::ShowBanner(int32_t screenCode)
{
    // Has to come before the show below: for rectangle kinds 2 and 3 HideRectAds hides a bridge
    // banner, and would take down the one just shown.
    if (!_isBannerShowing) {
        HideRectAds();
    }
    const int32_t kind = GetBannerType(screenCode);
    DLog::Log("Show Banner " + std::to_string(screenCode));
    // The kind starts at -1 and outlives HideBanner, so showing the same kind again skips this
    // hide. HideBanner clears _isBannerShowing, which is why the flag is set only afterwards.
    if (kind != _currentBannerTypeShowing) {
        HideBanner();
    }
    _isBannerShowing = true;
    _currentBannerTypeShowing = kind;
    _currentScreen = screenCode;
    IZelvoBridge& bridge = Bridge();
    if (kind == GameConstants::BANNER_TYPE) {
        bridge.ShowBanner();
    } else {
        bridge.ShowNativeBannerAd();
    }
    if (bridge.GetRemoteConfigBoolValue(std::string(SHOW_COLLAPSIBLE_KEY))) {
        bridge.LoadCollapsibleBanner();
    }
}

void AdsHelper::HideBanner()
{
    DLog::Log("Hide All Banner");
    _isBannerShowing = false;
    Bridge().HideAllBannerAds();
}

void AdsHelper::HideRectAndBanner()
{
    IZelvoBridge& bridge = Bridge();
    bridge.HideAllRectAds();
    bridge.HideAllBannerAds();
}

void AdsHelper::ShowRectAds()
{
    DLog::Log("Show Rect Ads");
    if (_isBannerShowing) {
        HideBanner();
    }
    IZelvoBridge& bridge = Bridge();
    // HideRectAds must mirror these cases. Kinds 2 and 3 call the bridge directly, so
    // _isBannerShowing stays false and CacheLastAds still records a rectangle. An unknown kind
    // shows nothing, though a showing banner is already hidden by then.
    switch (_mrecType) {
    case 0:
        bridge.ShowRECTAds();
        break;
    case 1:
        bridge.ShowNativeRectAd();
        break;
    case 2:
        bridge.ShowBanner();
        break;
    case 3:
        bridge.ShowNativeBannerAd();
        break;
    default:
        break;
    }
}

void AdsHelper::HideRectAds()
{
    IZelvoBridge& bridge = Bridge();
    switch (_mrecType) {
    case 0:
        bridge.HideRECTAds();
        break;
    case 1:
        bridge.HideNativeRectAd();
        break;
    case 2:
        bridge.HideBanner();
        break;
    case 3:
        bridge.HideNativeBannerAd();
        break;
    default:
        break;
    }
}

// Shows the plain rectangle whatever kind is configured.
void AdsHelper::OnlyShowRectAds()
{
    if (_isBannerShowing) {
        HideBanner();
    }
    Bridge().ShowRECTAds();
}

void AdsHelper::CacheLastAds()
{
    // 0 stands for a banner and 1 for the rectangle; 1 is also recorded when no ad is up at all.
    _lastAdTypeShow = _isBannerShowing ? 0 : 1;
}

void AdsHelper::ShowLastAds()
{
    switch (_lastAdTypeShow) {
    case 1:
        ShowRectAds();
        break;
    case 0:
        // HideBanner leaves _currentScreen alone, so the banner comes back for the screen that
        // last showed one.
        ShowBanner(_currentScreen);
        break;
    default:
        break;
    }
}

void AdsHelper::OnDestroy()
{
    // Both handlers capture `this`, so they must stop before the object goes.
    for (auto& token : _subscriptionTokens) {
        token.Dispose();
    }
}

} // namespace prankcall
