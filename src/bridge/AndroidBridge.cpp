/*
 * Carries the app's bridge operations to static methods of one Java class, found by name at run
 * time. Some Java names differ from the C++ ones, so a rename has to be matched by hand on the
 * right side. Two things stay on this side: vibration, which uses the host's haptics, and the
 * referral code, which DeepLinkHandle stores in _cacheRefCode for GetRefCodeCached and
 * OpenLoginScene to read. Several ad operations return early when GameConstants::ADS_OFF is set,
 * before anything reaches Java.
 */
#include "src/bridge/AndroidBridge.h"

#include "host/effects/Haptics.h"
#include "host/engine/Log.h"
#include "src/bridge/BridgeTrace.h"
#include "src/bridge/ReferralLink.h"
#include "src/bridge/Serializer.h"
#include "src/bridge/ZelvoConstants.h"
#include "src/core/GameConstants.h"

namespace prankcall {

namespace {

// Needed because one of the heads, LOG_TAG, is a string_view, which the + of std::string does not
// take.
std::string Joined(std::string_view head, std::string_view tail)
{
    std::string text(head);
    text.append(tail);
    return text;
}

} // namespace

// The class is bound once and the same binding serves all later calls.
AndroidBridge::AndroidBridge()
    : _javaBridge(ZelvoConstants::ANDROID_BRIDGE_CLASS)
{
}

void AndroidBridge::WarmUp()
{
    _javaBridge.CallStatic("WarmUp");
}

// The template argument gives the return type, which JNI makes part of a method's signature. The
// Java method must therefore return exactly boolean here, int for int32_t and String for
// std::string, or the lookup fails when the call is made, not when the code is built.
bool AndroidBridge::IsVideoRewardAvailable()
{
    return _javaBridge.CallStatic<bool>("IsRewardedVideoAvailable");
}

bool AndroidBridge::IsOnline()
{
    return _javaBridge.CallStatic<bool>("IsOnline");
}

// The placement name is dropped, since the Java method takes no argument. ShowVideoAds is the
// operation that passes a placement on.
void AndroidBridge::ShowAds(const std::string&)
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("ShowVideoReward");
}

bool AndroidBridge::IsInterAdsAvailable()
{
    return _javaBridge.CallStatic<bool>("IsInterAdsAvailable");
}

void AndroidBridge::ShowInterAds(int32_t requestCode)
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("ShowInterAds", requestCode);
}

void AndroidBridge::ShowVideoAds(const std::string& placement, int32_t requestCode)
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("ShowVideoAds", placement, requestCode);
}

// The event data crosses to Java as one JSON string, so the Java method needs only two String
// parameters whatever the event holds. The same text goes to the log first, which leaves a line
// even when the native call throws.
void AndroidBridge::LogEvent(const std::string& eventName, const EventData& eventData)
{
    const std::string json = Serializer::Serialize(eventData);
    host::Log::Info(Joined("AndroidBridge log event: ", json));
    _javaBridge.CallStatic("LogEvent", eventName, json);
}

void AndroidBridge::ActiveFlashLight()
{
    _javaBridge.CallStatic("ActiveFlashLight");
}

void AndroidBridge::Vibrate(int64_t)
{
    // Played on the phone itself: one light impact, whatever the duration.
    host::Haptics::PlayPreset(host::Haptics::Preset::LightImpact);
}

void AndroidBridge::OpenInternetSetting()
{
    _javaBridge.CallStatic("OpenInternetSetting");
}

// Rectangular ads are hidden before the banner is shown, and the rectangular show operations hide
// the banners in turn, so that the two kinds replace each other instead of sharing the screen. The
// calls run in order on this thread: if the hide throws, the show is not reached.
void AndroidBridge::ShowBanner()
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideAllRectAds");
    _javaBridge.CallStatic("ShowBanner");
}

void AndroidBridge::HideBanner()
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideBanner");
}

// The mirror of ShowBanner: banners go first, then the rectangle appears.
void AndroidBridge::ShowNativeRectAd()
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideAllBannerAds");
    _javaBridge.CallStatic("ShowNativeRectAd");
}

void AndroidBridge::HideNativeRectAd()
{
    _javaBridge.CallStatic("HideNativeRectAd");
}

void AndroidBridge::ShowNativeBannerAd()
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideAllRectAds");
    _javaBridge.CallStatic("ShowNativeBannerAd");
}

void AndroidBridge::HideNativeBannerAd()
{
    _javaBridge.CallStatic("HideNativeBannerAd");
}

int32_t AndroidBridge::GetGameplayAdType()
{
    return _javaBridge.CallStatic<int32_t>("GetGameplayAdType");
}

int32_t AndroidBridge::GetRectAdType()
{
    return _javaBridge.CallStatic<int32_t>("GetRectAdType");
}

// The Java side calls this format MRECT, hence the different method names here and in HideRECTAds.
void AndroidBridge::ShowRECTAds()
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideAllBannerAds");
    _javaBridge.CallStatic("ShowMRECT");
}

void AndroidBridge::HideRECTAds()
{
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideMRECT");
}

void AndroidBridge::SetDebugMode(bool isDebug)
{
    _javaBridge.CallStatic("SetDebug", isDebug);
}

// The referral code is handed over after the login scene has been asked for, and only if a deep
// link has left one. It is not cleared afterwards, so each later opening of the login scene hands
// it over again.
void AndroidBridge::OpenLoginScene()
{
    _javaBridge.CallStatic("OpenLoginScene");
    if (!_cacheRefCode.empty()) {
        _javaBridge.CallStatic("SetRefCodeCached", _cacheRefCode);
    }
}

void AndroidBridge::GetUserInfo(const std::string& accessToken)
{
    _javaBridge.CallStatic("GetUserInfo", accessToken);
}

// The log line tells only that the call was made; the token and the code are left out of it on
// purpose of keeping the log free of them.
void AndroidBridge::RefCheckIn(const std::string& accessToken, const std::string& refCode)
{
    host::Log::Info(Joined(LOG_TAG, " AndroidBridge: RefCheckIn"));
    _javaBridge.CallStatic("RefCheckIn", accessToken, refCode);
}

// Answers from memory without asking Java. The text is empty until DeepLinkHandle has accepted a
// link in this run, and the caller gets a copy that a later link does not change.
std::string AndroidBridge::GetRefCodeCached()
{
    return _cacheRefCode;
}

std::string AndroidBridge::GetCurrentAccessToken()
{
    return _javaBridge.CallStatic<std::string>("GetCurrentAccessToken");
}

// Returns whether the link carried a referral code. A link without one leaves an earlier code in
// place, while a link with one replaces it, so the latest code wins. Nothing is sent from here:
// the code waits until OpenLoginScene or a reader of GetRefCodeCached takes it.
bool AndroidBridge::DeepLinkHandle(const std::string& url)
{
    auto code = ReadReferralCode(url);
    if (!code) {
        return false;
    }
    _cacheRefCode = std::move(*code);
    return true;
}

void AndroidBridge::JoinCampaign(const std::string& accessToken)
{
    _javaBridge.CallStatic("JoinCampaign", accessToken);
}

void AndroidBridge::OpenRatePopup()
{
    _javaBridge.CallStatic("OpenRate");
}

bool AndroidBridge::IsCameraPermissionGranted()
{
    return _javaBridge.CallStatic<bool>("IsCameraPermissionGranted");
}

void AndroidBridge::RequestCameraPermission()
{
    _javaBridge.CallStatic("RequestCameraPermission");
}

void AndroidBridge::ShowAppSetting()
{
    _javaBridge.CallStatic("ShowAppSetting");
}

bool AndroidBridge::IsShowReloadAd()
{
    return _javaBridge.CallStatic<bool>("IsShowReloadAd");
}

bool AndroidBridge::IsShowSettingAd()
{
    return _javaBridge.CallStatic<bool>("IsShowSettingAd");
}

// Nothing is cached here, so each call asks Java again. AutoLoadCollapsibleBanner relies on that:
// it reads its reload period through this before every wait and so picks up a changed value on the
// next cycle.
int32_t AndroidBridge::GetRemoteConfigIntValue(const std::string& key)
{
    return _javaBridge.CallStatic<int32_t>("GetRemoteConfigIntValue", key);
}

std::string AndroidBridge::GetRemoteConfigStringValue(const std::string& key)
{
    return _javaBridge.CallStatic<std::string>("GetRemoteConfigStringValue", key);
}

bool AndroidBridge::GetRemoteConfigBoolValue(const std::string& key)
{
    return _javaBridge.CallStatic<bool>("GetRemoteConfigBoolValue", key);
}

void AndroidBridge::LoadFBNative()
{
    _javaBridge.CallStatic("LoadFBNative");
}

void AndroidBridge::ShowFBNative()
{
    _javaBridge.CallStatic("ShowFBNative");
}

void AndroidBridge::HideFBNative()
{
    _javaBridge.CallStatic("HideFBNative");
}

void AndroidBridge::HideAllBannerAds()
{
    _javaBridge.CallStatic("HideAllBannerAds");
}

void AndroidBridge::HideAllRectAds()
{
    _javaBridge.CallStatic("HideAllRectAds");
}

void AndroidBridge::LoadOpenAppAds()
{
    _javaBridge.CallStatic("LoadOpenAppAds");
}

void AndroidBridge::ShowOpenAppAds()
{
    _javaBridge.CallStatic("ShowOpenAppAds");
}

bool AndroidBridge::IsOpenAppAdsAvailable()
{
    return _javaBridge.CallStatic<bool>("IsOpenAppAdsAvailable");
}

void AndroidBridge::DisableAdsInter()
{
    _javaBridge.CallStatic("DisableAdsInter");
}

void AndroidBridge::EnableAdsInter()
{
    _javaBridge.CallStatic("EnableAdsInter");
}

bool AndroidBridge::IsConsentFlowFinish()
{
    return _javaBridge.CallStatic<bool>("IsConsentFlowFinish");
}

bool AndroidBridge::AdMobCanRequestAds()
{
    return _javaBridge.CallStatic<bool>("AdMobCanRequestAds");
}

void AndroidBridge::DisableResumeAds()
{
    _javaBridge.CallStatic("DisableResumeAds");
}

void AndroidBridge::EnableResumeAds()
{
    _javaBridge.CallStatic("EnableResumeAds");
}

void AndroidBridge::LoadCollapsibleBanner()
{
    _javaBridge.CallStatic("LoadCollapsibleBanner");
}

void AndroidBridge::ShowFreeMrec(const std::string& position, int32_t offsetY)
{
    _javaBridge.CallStatic("ShowFreeMrec", position, offsetY);
}

void AndroidBridge::HideFreeMrec()
{
    _javaBridge.CallStatic("HideFreeMrec");
}

// Not part of the bridge interface, so a wrapper around the interface cannot record it; it writes
// its own trace entry, and does so before the ADS_OFF check, so the request shows even when no ad
// follows. JNI tells overloads apart by signature, so this needs a Java ShowInterAds without
// parameters beside the one that takes the request code.
void AndroidBridge::ShowInterAds()
{
    BridgeTrace::Call("ShowInterAds");
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("ShowInterAds");
}

} // namespace prankcall
