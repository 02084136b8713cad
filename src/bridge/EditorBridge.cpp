#include "src/bridge/EditorBridge.h"

#include "src/bridge/BridgeTrace.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/bridge/Serializer.h"
#include "src/bridge/ZelvoSdkHelper.h"
#include "src/core/DLog.h"

namespace prankcall {

void EditorBridge::WarmUp()
{
    BridgeTrace::Call("WarmUp");
}

bool EditorBridge::IsVideoRewardAvailable()
{
    BridgeTrace::Call("IsVideoRewardAvailable");
    return true;
}

bool EditorBridge::IsOnline()
{
    BridgeTrace::Call("IsOnline");
    return true;
}

void EditorBridge::ShowAds(const std::string& placementName)
{
    BridgeTrace::Call("ShowAds", placementName);
}

bool EditorBridge::IsInterAdsAvailable()
{
    BridgeTrace::Call("IsInterAdsAvailable");
    return true;
}

void EditorBridge::ShowInterAds(int32_t requestCode)
{
    BridgeTrace::Call("ShowInterAds", requestCode);
    ZelvoSdkHelper::Instance().OnShowInterAds(std::to_string(requestCode));
    DLog::Log("Show Inter");
}

void EditorBridge::ShowVideoAds(const std::string& placement, int32_t requestCode)
{
    BridgeTrace::Call("ShowVideoAds", placement, requestCode);
    DLog::Log("Show video with code: " + std::to_string(requestCode));
    ZelvoSdkHelper::Instance().OnVideoRewardedWithCode(std::to_string(requestCode));
}

void EditorBridge::LogEvent(const std::string& eventName, const EventData& eventData)
{
    const std::string json = Serializer::Serialize(eventData);
    BridgeTrace::Call("LogEvent", eventName, json);
    DLog::Log("Log event" + eventName + "\nData:" + json);
}

void EditorBridge::ActiveFlashLight()
{
    BridgeTrace::Call("ActiveFlashLight");
}

void EditorBridge::Vibrate(int64_t durationInMs)
{
    BridgeTrace::Call("Vibrate", durationInMs);
}

void EditorBridge::OpenInternetSetting()
{
    BridgeTrace::Call("OpenInternetSetting");
    DLog::Log("OpenInternetSetting");
}

void EditorBridge::ShowBanner()
{
    BridgeTrace::Call("ShowBanner");
    DLog::Log("Show Banner");
}

void EditorBridge::HideBanner()
{
    BridgeTrace::Call("HideBanner");
    DLog::Log("Hide Banner");
}

void EditorBridge::ShowNativeRectAd()
{
    BridgeTrace::Call("ShowNativeRectAd");
    DLog::Log("Show Gameplay Ad");
}

void EditorBridge::HideNativeRectAd()
{
    BridgeTrace::Call("HideNativeRectAd");
}

void EditorBridge::ShowNativeBannerAd()
{
    BridgeTrace::Call("ShowNativeBannerAd");
}

void EditorBridge::HideNativeBannerAd()
{
    BridgeTrace::Call("HideNativeBannerAd");
}

int32_t EditorBridge::GetGameplayAdType()
{
    BridgeTrace::Call("GetGameplayAdType");
    return 0;
}

int32_t EditorBridge::GetRectAdType()
{
    BridgeTrace::Call("GetRectAdType");
    return 0;
}

void EditorBridge::ShowRECTAds()
{
    BridgeTrace::Call("ShowRECTAds");
}

void EditorBridge::HideRECTAds()
{
    BridgeTrace::Call("HideRECTAds");
}

void EditorBridge::SetDebugMode(bool isDebug)
{
    BridgeTrace::Call("SetDebugMode", isDebug);
}

void EditorBridge::OpenLoginScene()
{
    BridgeTrace::Call("OpenLoginScene");
}

void EditorBridge::GetUserInfo(const std::string& accessToken)
{
    BridgeTrace::Call("GetUserInfo", accessToken);
}

void EditorBridge::RefCheckIn(const std::string& accessToken, const std::string& refCode)
{
    BridgeTrace::Call("RefCheckIn", accessToken, refCode);
}

std::string EditorBridge::GetRefCodeCached()
{
    BridgeTrace::Call("GetRefCodeCached");
    return {};
}

std::string EditorBridge::GetCurrentAccessToken()
{
    BridgeTrace::Call("GetCurrentAccessToken");
    return {};
}

bool EditorBridge::DeepLinkHandle(const std::string& url)
{
    BridgeTrace::Call("DeepLinkHandle", url);
    return false;
}

void EditorBridge::JoinCampaign(const std::string& accessToken)
{
    BridgeTrace::Call("JoinCampaign", accessToken);
}

void EditorBridge::OpenRatePopup()
{
    BridgeTrace::Call("OpenRatePopup");
    DLog::Log("Show Rate Popup");
}

bool EditorBridge::IsCameraPermissionGranted()
{
    BridgeTrace::Call("IsCameraPermissionGranted");
    return false;
}

void EditorBridge::RequestCameraPermission()
{
    BridgeTrace::Call("RequestCameraPermission");
    ZelvoSdkHelper::Instance().OnCameraPermissionGranted();
}

void EditorBridge::ShowAppSetting()
{
    BridgeTrace::Call("ShowAppSetting");
}

bool EditorBridge::IsShowReloadAd()
{
    BridgeTrace::Call("IsShowReloadAd");
    return false;
}

bool EditorBridge::IsShowSettingAd()
{
    BridgeTrace::Call("IsShowSettingAd");
    return false;
}

int32_t EditorBridge::GetRemoteConfigIntValue(const std::string& key)
{
    BridgeTrace::Call("GetRemoteConfigIntValue", key);
    const auto entry = RemoteConfigKeys::Find(key, RemoteConfigKind::Int);
    return entry ? entry->intDefault : RemoteConfigKeys::UNKNOWN_INT;
}

std::string EditorBridge::GetRemoteConfigStringValue(const std::string& key)
{
    BridgeTrace::Call("GetRemoteConfigStringValue", key);
    const auto entry = RemoteConfigKeys::Find(key, RemoteConfigKind::String);
    return std::string(entry ? entry->stringDefault : RemoteConfigKeys::UNKNOWN_STRING);
}

bool EditorBridge::GetRemoteConfigBoolValue(const std::string& key)
{
    BridgeTrace::Call("GetRemoteConfigBoolValue", key);
    const auto entry = RemoteConfigKeys::Find(key, RemoteConfigKind::Bool);
    return entry ? entry->boolDefault : RemoteConfigKeys::UNKNOWN_BOOL;
}

void EditorBridge::LoadFBNative()
{
    BridgeTrace::Call("LoadFBNative");
}

void EditorBridge::ShowFBNative()
{
    BridgeTrace::Call("ShowFBNative");
}

void EditorBridge::HideFBNative()
{
    BridgeTrace::Call("HideFBNative");
}

void EditorBridge::HideAllBannerAds()
{
    BridgeTrace::Call("HideAllBannerAds");
    DLog::Log("Hide All Banner");
}

void EditorBridge::HideAllRectAds()
{
    BridgeTrace::Call("HideAllRectAds");
}

void EditorBridge::LoadOpenAppAds()
{
    BridgeTrace::Call("LoadOpenAppAds");
}

void EditorBridge::ShowOpenAppAds()
{
    BridgeTrace::Call("ShowOpenAppAds");
}

bool EditorBridge::IsOpenAppAdsAvailable()
{
    BridgeTrace::Call("IsOpenAppAdsAvailable");
    return true;
}

void EditorBridge::DisableAdsInter()
{
    BridgeTrace::Call("DisableAdsInter");
}

void EditorBridge::EnableAdsInter()
{
    BridgeTrace::Call("EnableAdsInter");
}

bool EditorBridge::IsConsentFlowFinish()
{
    BridgeTrace::Call("IsConsentFlowFinish");
    return true;
}

bool EditorBridge::AdMobCanRequestAds()
{
    BridgeTrace::Call("AdMobCanRequestAds");
    return true;
}

void EditorBridge::DisableResumeAds()
{
    BridgeTrace::Call("DisableResumeAds");
}

void EditorBridge::EnableResumeAds()
{
    BridgeTrace::Call("EnableResumeAds");
}

void EditorBridge::LoadCollapsibleBanner()
{
    BridgeTrace::Call("LoadCollapsibleBanner");
}

void EditorBridge::ShowFreeMrec(const std::string& position, int32_t offsetY)
{
    BridgeTrace::Call("ShowFreeMrec", position, offsetY);
}

void EditorBridge::HideFreeMrec()
{
    BridgeTrace::Call("HideFreeMrec");
}

void EditorBridge::ShowRECTAds(int32_t position)
{
    BridgeTrace::Call("ShowRECTAds", position);
    DLog::Log("Show RECT Ads");
}

} // namespace prankcall
