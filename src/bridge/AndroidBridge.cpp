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

std::string Joined(std::string_view head, std::string_view tail)
{
    std::string text(head);
    text.append(tail);
    return text;
}

} // namespace

AndroidBridge::AndroidBridge()
    : _javaBridge(ZelvoConstants::ANDROID_BRIDGE_CLASS)
{
}

void AndroidBridge::WarmUp()
{
    BridgeTrace::Call("WarmUp");
    _javaBridge.CallStatic("WarmUp");
}

bool AndroidBridge::IsVideoRewardAvailable()
{
    BridgeTrace::Call("IsVideoRewardAvailable");
    return _javaBridge.CallStatic<bool>("IsRewardedVideoAvailable");
}

bool AndroidBridge::IsOnline()
{
    BridgeTrace::Call("IsOnline");
    return _javaBridge.CallStatic<bool>("IsOnline");
}

void AndroidBridge::ShowAds(const std::string& placementName)
{
    BridgeTrace::Call("ShowAds", placementName);
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("ShowVideoReward");
}

bool AndroidBridge::IsInterAdsAvailable()
{
    BridgeTrace::Call("IsInterAdsAvailable");
    return _javaBridge.CallStatic<bool>("IsInterAdsAvailable");
}

void AndroidBridge::ShowInterAds(int32_t requestCode)
{
    BridgeTrace::Call("ShowInterAds", requestCode);
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("ShowInterAds", requestCode);
}

void AndroidBridge::ShowVideoAds(const std::string& placement, int32_t requestCode)
{
    BridgeTrace::Call("ShowVideoAds", placement, requestCode);
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("ShowVideoAds", placement, requestCode);
}

void AndroidBridge::LogEvent(const std::string& eventName, const EventData& eventData)
{
    const std::string json = Serializer::Serialize(eventData);
    BridgeTrace::Call("LogEvent", eventName, json);
    host::Log::Info(Joined("AndroidBridge log event: ", json));
    _javaBridge.CallStatic("LogEvent", eventName, json);
}

void AndroidBridge::ActiveFlashLight()
{
    BridgeTrace::Call("ActiveFlashLight");
    _javaBridge.CallStatic("ActiveFlashLight");
}

void AndroidBridge::Vibrate(int64_t durationInMs)
{
    BridgeTrace::Call("Vibrate", durationInMs);
    // Played on the phone itself: one light impact, whatever the duration.
    host::Haptics::PlayPreset(host::Haptics::Preset::LightImpact);
}

void AndroidBridge::OpenInternetSetting()
{
    BridgeTrace::Call("OpenInternetSetting");
    _javaBridge.CallStatic("OpenInternetSetting");
}

void AndroidBridge::ShowBanner()
{
    BridgeTrace::Call("ShowBanner");
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideAllRectAds");
    _javaBridge.CallStatic("ShowBanner");
}

void AndroidBridge::HideBanner()
{
    BridgeTrace::Call("HideBanner");
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideBanner");
}

void AndroidBridge::ShowNativeRectAd()
{
    BridgeTrace::Call("ShowNativeRectAd");
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideAllBannerAds");
    _javaBridge.CallStatic("ShowNativeRectAd");
}

void AndroidBridge::HideNativeRectAd()
{
    BridgeTrace::Call("HideNativeRectAd");
    _javaBridge.CallStatic("HideNativeRectAd");
}

void AndroidBridge::ShowNativeBannerAd()
{
    BridgeTrace::Call("ShowNativeBannerAd");
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideAllRectAds");
    _javaBridge.CallStatic("ShowNativeBannerAd");
}

void AndroidBridge::HideNativeBannerAd()
{
    BridgeTrace::Call("HideNativeBannerAd");
    _javaBridge.CallStatic("HideNativeBannerAd");
}

int32_t AndroidBridge::GetGameplayAdType()
{
    BridgeTrace::Call("GetGameplayAdType");
    return _javaBridge.CallStatic<int32_t>("GetGameplayAdType");
}

int32_t AndroidBridge::GetRectAdType()
{
    BridgeTrace::Call("GetRectAdType");
    return _javaBridge.CallStatic<int32_t>("GetRectAdType");
}

void AndroidBridge::ShowRECTAds()
{
    BridgeTrace::Call("ShowRECTAds");
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideAllBannerAds");
    _javaBridge.CallStatic("ShowMRECT");
}

void AndroidBridge::HideRECTAds()
{
    BridgeTrace::Call("HideRECTAds");
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("HideMRECT");
}

void AndroidBridge::SetDebugMode(bool isDebug)
{
    BridgeTrace::Call("SetDebugMode", isDebug);
    _javaBridge.CallStatic("SetDebug", isDebug);
}

void AndroidBridge::OpenLoginScene()
{
    BridgeTrace::Call("OpenLoginScene");
    _javaBridge.CallStatic("OpenLoginScene");
    if (!_cacheRefCode.empty()) {
        _javaBridge.CallStatic("SetRefCodeCached", _cacheRefCode);
    }
}

void AndroidBridge::GetUserInfo(const std::string& accessToken)
{
    BridgeTrace::Call("GetUserInfo", accessToken);
    _javaBridge.CallStatic("GetUserInfo", accessToken);
}

void AndroidBridge::RefCheckIn(const std::string& accessToken, const std::string& refCode)
{
    BridgeTrace::Call("RefCheckIn", accessToken, refCode);
    host::Log::Info(Joined(LOG_TAG, " AndroidBridge: RefCheckIn"));
    _javaBridge.CallStatic("RefCheckIn", accessToken, refCode);
}

std::string AndroidBridge::GetRefCodeCached()
{
    BridgeTrace::Call("GetRefCodeCached");
    return _cacheRefCode;
}

std::string AndroidBridge::GetCurrentAccessToken()
{
    BridgeTrace::Call("GetCurrentAccessToken");
    return _javaBridge.CallStatic<std::string>("GetCurrentAccessToken");
}

bool AndroidBridge::DeepLinkHandle(const std::string& url)
{
    BridgeTrace::Call("DeepLinkHandle", url);
    auto code = ReadReferralCode(url);
    if (!code) {
        return false;
    }
    _cacheRefCode = std::move(*code);
    return true;
}

void AndroidBridge::JoinCampaign(const std::string& accessToken)
{
    BridgeTrace::Call("JoinCampaign", accessToken);
    _javaBridge.CallStatic("JoinCampaign", accessToken);
}

void AndroidBridge::OpenRatePopup()
{
    BridgeTrace::Call("OpenRatePopup");
    _javaBridge.CallStatic("OpenRate");
}

bool AndroidBridge::IsCameraPermissionGranted()
{
    BridgeTrace::Call("IsCameraPermissionGranted");
    return _javaBridge.CallStatic<bool>("IsCameraPermissionGranted");
}

void AndroidBridge::RequestCameraPermission()
{
    BridgeTrace::Call("RequestCameraPermission");
    _javaBridge.CallStatic("RequestCameraPermission");
}

void AndroidBridge::ShowAppSetting()
{
    BridgeTrace::Call("ShowAppSetting");
    _javaBridge.CallStatic("ShowAppSetting");
}

bool AndroidBridge::IsShowReloadAd()
{
    BridgeTrace::Call("IsShowReloadAd");
    return _javaBridge.CallStatic<bool>("IsShowReloadAd");
}

bool AndroidBridge::IsShowSettingAd()
{
    BridgeTrace::Call("IsShowSettingAd");
    return _javaBridge.CallStatic<bool>("IsShowSettingAd");
}

int32_t AndroidBridge::GetRemoteConfigIntValue(const std::string& key)
{
    BridgeTrace::Call("GetRemoteConfigIntValue", key);
    return _javaBridge.CallStatic<int32_t>("GetRemoteConfigIntValue", key);
}

std::string AndroidBridge::GetRemoteConfigStringValue(const std::string& key)
{
    BridgeTrace::Call("GetRemoteConfigStringValue", key);
    return _javaBridge.CallStatic<std::string>("GetRemoteConfigStringValue", key);
}

bool AndroidBridge::GetRemoteConfigBoolValue(const std::string& key)
{
    BridgeTrace::Call("GetRemoteConfigBoolValue", key);
    return _javaBridge.CallStatic<bool>("GetRemoteConfigBoolValue", key);
}

void AndroidBridge::LoadFBNative()
{
    BridgeTrace::Call("LoadFBNative");
    _javaBridge.CallStatic("LoadFBNative");
}

void AndroidBridge::ShowFBNative()
{
    BridgeTrace::Call("ShowFBNative");
    _javaBridge.CallStatic("ShowFBNative");
}

void AndroidBridge::HideFBNative()
{
    BridgeTrace::Call("HideFBNative");
    _javaBridge.CallStatic("HideFBNative");
}

void AndroidBridge::HideAllBannerAds()
{
    BridgeTrace::Call("HideAllBannerAds");
    _javaBridge.CallStatic("HideAllBannerAds");
}

void AndroidBridge::HideAllRectAds()
{
    BridgeTrace::Call("HideAllRectAds");
    _javaBridge.CallStatic("HideAllRectAds");
}

void AndroidBridge::LoadOpenAppAds()
{
    BridgeTrace::Call("LoadOpenAppAds");
    _javaBridge.CallStatic("LoadOpenAppAds");
}

void AndroidBridge::ShowOpenAppAds()
{
    BridgeTrace::Call("ShowOpenAppAds");
    _javaBridge.CallStatic("ShowOpenAppAds");
}

bool AndroidBridge::IsOpenAppAdsAvailable()
{
    BridgeTrace::Call("IsOpenAppAdsAvailable");
    return _javaBridge.CallStatic<bool>("IsOpenAppAdsAvailable");
}

void AndroidBridge::DisableAdsInter()
{
    BridgeTrace::Call("DisableAdsInter");
    _javaBridge.CallStatic("DisableAdsInter");
}

void AndroidBridge::EnableAdsInter()
{
    BridgeTrace::Call("EnableAdsInter");
    _javaBridge.CallStatic("EnableAdsInter");
}

bool AndroidBridge::IsConsentFlowFinish()
{
    BridgeTrace::Call("IsConsentFlowFinish");
    return _javaBridge.CallStatic<bool>("IsConsentFlowFinish");
}

bool AndroidBridge::AdMobCanRequestAds()
{
    BridgeTrace::Call("AdMobCanRequestAds");
    return _javaBridge.CallStatic<bool>("AdMobCanRequestAds");
}

void AndroidBridge::DisableResumeAds()
{
    BridgeTrace::Call("DisableResumeAds");
    _javaBridge.CallStatic("DisableResumeAds");
}

void AndroidBridge::EnableResumeAds()
{
    BridgeTrace::Call("EnableResumeAds");
    _javaBridge.CallStatic("EnableResumeAds");
}

void AndroidBridge::LoadCollapsibleBanner()
{
    BridgeTrace::Call("LoadCollapsibleBanner");
    _javaBridge.CallStatic("LoadCollapsibleBanner");
}

void AndroidBridge::ShowFreeMrec(const std::string& position, int32_t offsetY)
{
    BridgeTrace::Call("ShowFreeMrec", position, offsetY);
    _javaBridge.CallStatic("ShowFreeMrec", position, offsetY);
}

void AndroidBridge::HideFreeMrec()
{
    BridgeTrace::Call("HideFreeMrec");
    _javaBridge.CallStatic("HideFreeMrec");
}

void AndroidBridge::ShowInterAds()
{
    BridgeTrace::Call("ShowInterAds");
    if (GameConstants::ADS_OFF) {
        return;
    }
    _javaBridge.CallStatic("ShowInterAds");
}

} // namespace prankcall
