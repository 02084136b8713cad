/*
 * Plays the native SDK's part with fixed answers, log lines and empty bodies. Where the app waits
 * for an outcome, such as an interstitial, a rewarded video or the camera permission, the bridge
 * calls ZelvoSdkHelper itself before the operation returns. Callers must therefore have their own
 * state ready before they make the request. Remote config reads are answered from the defaults in
 * RemoteConfigKeys.
 */
#include "src/bridge/EditorBridge.h"

#include "src/bridge/BridgeTrace.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/bridge/Serializer.h"
#include "src/bridge/ZelvoSdkHelper.h"
#include "src/core/DLog.h"

namespace prankcall {

void EditorBridge::WarmUp() { }

bool EditorBridge::IsVideoRewardAvailable()
{
    return true;
}

bool EditorBridge::IsOnline()
{
    return true;
}

void EditorBridge::ShowAds(const std::string&) { }

bool EditorBridge::IsInterAdsAvailable()
{
    return true;
}

// Reports the interstitial straight away, with the request code as decimal text: 7 is passed on as
// "7". The log line follows the report, so it comes after anything the helper logs during that
// call.
void EditorBridge::ShowInterAds(int32_t requestCode)
{
    ZelvoSdkHelper::Instance().OnShowInterAds(std::to_string(requestCode));
    DLog::Log("Show Inter");
}

// Grants the reward without a video, and ignores the placement. The helper runs inside this call,
// so the caller must have recorded what the request code stands for beforehand.
void EditorBridge::ShowVideoAds(const std::string&, int32_t requestCode)
{
    DLog::Log("Show video with code: " + std::to_string(requestCode));
    ZelvoSdkHelper::Instance().OnVideoRewardedWithCode(std::to_string(requestCode));
}

void EditorBridge::LogEvent(const std::string& eventName, const EventData& eventData)
{
    // Turns the name and text pairs into JSON for the log; the event goes nowhere else from here.
    const std::string json = Serializer::Serialize(eventData);
    DLog::Log("Log event" + eventName + "\nData:" + json);
}

void EditorBridge::ActiveFlashLight() { }

void EditorBridge::Vibrate(int64_t) { }

void EditorBridge::OpenInternetSetting()
{
    DLog::Log("OpenInternetSetting");
}

void EditorBridge::ShowBanner()
{
    DLog::Log("Show Banner");
}

void EditorBridge::HideBanner()
{
    DLog::Log("Hide Banner");
}

// The log text differs from the method's name, so search the log for "Show Gameplay Ad".
void EditorBridge::ShowNativeRectAd()
{
    DLog::Log("Show Gameplay Ad");
}

void EditorBridge::HideNativeRectAd() { }

void EditorBridge::ShowNativeBannerAd() { }

void EditorBridge::HideNativeBannerAd() { }

int32_t EditorBridge::GetGameplayAdType()
{
    return 0;
}

int32_t EditorBridge::GetRectAdType()
{
    return 0;
}

void EditorBridge::ShowRECTAds() { }

void EditorBridge::HideRECTAds() { }

void EditorBridge::SetDebugMode(bool) { }

void EditorBridge::OpenLoginScene() { }

void EditorBridge::GetUserInfo(const std::string&) { }

void EditorBridge::RefCheckIn(const std::string&, const std::string&) { }

std::string EditorBridge::GetRefCodeCached()
{
    return {};
}

std::string EditorBridge::GetCurrentAccessToken()
{
    return {};
}

// False for any link, and the link is not read.
bool EditorBridge::DeepLinkHandle(const std::string&)
{
    return false;
}

void EditorBridge::JoinCampaign(const std::string&) { }

void EditorBridge::OpenRatePopup()
{
    DLog::Log("Show Rate Popup");
}

// Stays false even after RequestCameraPermission has reported a grant, so code that checks first
// goes through the request each time.
bool EditorBridge::IsCameraPermissionGranted()
{
    return false;
}

// Reports the grant at once, before returning, with no prompt to the user.
void EditorBridge::RequestCameraPermission()
{
    ZelvoSdkHelper::Instance().OnCameraPermissionGranted();
}

void EditorBridge::ShowAppSetting() { }

bool EditorBridge::IsShowReloadAd()
{
    return false;
}

bool EditorBridge::IsShowSettingAd()
{
    return false;
}

// Looks the key up as an Int entry and returns its default; with no entry found the result is
// UNKNOWN_INT, not an error.
int32_t EditorBridge::GetRemoteConfigIntValue(const std::string& key)
{
    const auto entry = RemoteConfigKeys::Find(key, RemoteConfigKind::Int);
    return entry ? entry->intDefault : RemoteConfigKeys::UNKNOWN_INT;
}

std::string EditorBridge::GetRemoteConfigStringValue(const std::string& key)
{
    const auto entry = RemoteConfigKeys::Find(key, RemoteConfigKind::String);
    // Builds an owned string from the chosen default, so the result does not depend on the table's
    // storage.
    return std::string(entry ? entry->stringDefault : RemoteConfigKeys::UNKNOWN_STRING);
}

bool EditorBridge::GetRemoteConfigBoolValue(const std::string& key)
{
    const auto entry = RemoteConfigKeys::Find(key, RemoteConfigKind::Bool);
    return entry ? entry->boolDefault : RemoteConfigKeys::UNKNOWN_BOOL;
}

void EditorBridge::LoadFBNative() { }

void EditorBridge::ShowFBNative() { }

void EditorBridge::HideFBNative() { }

void EditorBridge::HideAllBannerAds()
{
    DLog::Log("Hide All Banner");
}

void EditorBridge::HideAllRectAds() { }

void EditorBridge::LoadOpenAppAds() { }

void EditorBridge::ShowOpenAppAds() { }

// Callers that pass this check reach a ShowOpenAppAds that has no effect and reports nothing back.
bool EditorBridge::IsOpenAppAdsAvailable()
{
    return true;
}

void EditorBridge::DisableAdsInter() { }

void EditorBridge::EnableAdsInter() { }

bool EditorBridge::IsConsentFlowFinish()
{
    return true;
}

bool EditorBridge::AdMobCanRequestAds()
{
    return true;
}

void EditorBridge::DisableResumeAds() { }

void EditorBridge::EnableResumeAds() { }

void EditorBridge::LoadCollapsibleBanner() { }

void EditorBridge::ShowFreeMrec(const std::string&, int32_t) { }

void EditorBridge::HideFreeMrec() { }

// IZelvoBridge declares just the form without arguments, so this overload is not reached through
// that interface. The position goes to the trace and does not appear in the log line.
void EditorBridge::ShowRECTAds(int32_t position)
{
    BridgeTrace::Call("ShowRECTAds", position);
    DLog::Log("Show RECT Ads");
}

} // namespace prankcall
