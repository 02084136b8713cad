/*
 * Implements the bridge double: each operation turns its name and arguments into one text and
 * appends it to calls, so a test can check what was asked and in which order. Boolean and integer
 * queries without arguments go through Query and QueryInt, which record first and then look the
 * name up in the answer maps. Remote configuration getters do the same with the key as part of the
 * text. Count and Actions read the same list back, so the exact spelling of the texts is a
 * contract with the tests.
 */
#include "tests/src/ui/RecordingBridge.h"

#include <algorithm>

namespace ui_test {

namespace {

// Names that Actions leaves out. They are compared with the whole recorded text, which works
// because these operations take no arguments and so are recorded without parentheses. A new query
// of that kind has to be added here, or it will show up among the actions.
constexpr std::string_view Queries[] = { "IsVideoRewardAvailable", "IsOnline", "IsInterAdsAvailable",
    "GetGameplayAdType", "GetRectAdType", "GetRefCodeCached", "GetCurrentAccessToken", "IsCameraPermissionGranted",
    "IsShowReloadAd", "IsShowSettingAd", "IsOpenAppAdsAvailable", "IsConsentFlowFinish", "AdMobCanRequestAds" };

} // namespace

// Compares whole texts, arguments included: after ShowInterAds(5), counting "ShowInterAds(5)"
// gives 1 and counting "ShowInterAds" gives 0.
std::size_t RecordingBridge::Count(std::string_view call) const
{
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

std::vector<std::string> RecordingBridge::Actions() const
{
    std::vector<std::string> actions;
    for (const std::string& call : calls) {
        // Remote configuration reads carry their key, as in "GetRemoteConfigIntValue(x)", so no
        // fixed name can match them; rfind with position 0 tests for the prefix instead. What
        // passes both tests is kept in call order, duplicates included.
        if (std::find(std::begin(Queries), std::end(Queries), call) == std::end(Queries)
            && call.rfind("GetRemoteConfig", 0) != 0) {
            actions.push_back(call);
        }
    }
    return actions;
}

// The call is recorded even when no answer is set. The fallback applies just when the name is
// absent from the map, so an explicit false for "IsOnline" wins over its fallback of true. The
// map's transparent comparison allows the lookup by string_view.
bool RecordingBridge::Query(std::string_view name, bool fallback)
{
    Record(std::string(name));
    auto found = answers.find(name);
    return found == answers.end() ? fallback : found->second;
}

int32_t RecordingBridge::QueryInt(std::string_view name)
{
    Record(std::string(name));
    auto found = intAnswers.find(name);
    return found == intAnswers.end() ? 0 : found->second;
}

void RecordingBridge::WarmUp()
{
    Record("WarmUp");
}
bool RecordingBridge::IsVideoRewardAvailable()
{
    return Query("IsVideoRewardAvailable");
}
bool RecordingBridge::IsOnline()
{
    return Query("IsOnline", true);
}
void RecordingBridge::ShowAds(const std::string& placementName)
{
    Record("ShowAds(" + placementName + ")");
}
bool RecordingBridge::IsInterAdsAvailable()
{
    return Query("IsInterAdsAvailable");
}
void RecordingBridge::ShowInterAds(int32_t requestCode)
{
    Record("ShowInterAds(" + std::to_string(requestCode) + ")");
}

void RecordingBridge::ShowVideoAds(const std::string& placement, int32_t requestCode)
{
    Record("ShowVideoAds(" + placement + "," + std::to_string(requestCode) + ")");
}

// The event data is dropped, so two events with the same name and different data leave identical
// texts.
void RecordingBridge::LogEvent(const std::string& eventName, const prankcall::EventData& /*eventData*/)
{
    Record("LogEvent(" + eventName + ")");
}

void RecordingBridge::ActiveFlashLight()
{
    Record("ActiveFlashLight");
}
void RecordingBridge::Vibrate(int64_t durationInMs)
{
    Record("Vibrate(" + std::to_string(durationInMs) + ")");
}
void RecordingBridge::OpenInternetSetting()
{
    Record("OpenInternetSetting");
}
void RecordingBridge::ShowBanner()
{
    Record("ShowBanner");
}
void RecordingBridge::HideBanner()
{
    Record("HideBanner");
}
void RecordingBridge::ShowNativeRectAd()
{
    Record("ShowNativeRectAd");
}
void RecordingBridge::HideNativeRectAd()
{
    Record("HideNativeRectAd");
}
void RecordingBridge::ShowNativeBannerAd()
{
    Record("ShowNativeBannerAd");
}
void RecordingBridge::HideNativeBannerAd()
{
    Record("HideNativeBannerAd");
}
int32_t RecordingBridge::GetGameplayAdType()
{
    return QueryInt("GetGameplayAdType");
}
int32_t RecordingBridge::GetRectAdType()
{
    return QueryInt("GetRectAdType");
}
void RecordingBridge::ShowRECTAds()
{
    Record("ShowRECTAds");
}
void RecordingBridge::HideRECTAds()
{
    Record("HideRECTAds");
}
void RecordingBridge::SetDebugMode(bool isDebug)
{
    // The std::string wrapper is required, as two plain character pointers cannot be added. The
    // flag is spelled out as a word, giving "SetDebugMode(true)".
    Record(std::string("SetDebugMode(") + (isDebug ? "true" : "false") + ")");
}
void RecordingBridge::OpenLoginScene()
{
    Record("OpenLoginScene");
}
void RecordingBridge::GetUserInfo(const std::string& accessToken)
{
    Record("GetUserInfo(" + accessToken + ")");
}

void RecordingBridge::RefCheckIn(const std::string& accessToken, const std::string& refCode)
{
    Record("RefCheckIn(" + accessToken + "," + refCode + ")");
}

std::string RecordingBridge::GetRefCodeCached()
{
    Record("GetRefCodeCached");
    return {};
}

std::string RecordingBridge::GetCurrentAccessToken()
{
    Record("GetCurrentAccessToken");
    return {};
}

// Reports the link as not handled, whatever the URL. Although it returns a value, it counts as an
// action, since its text matches neither filter in Actions.
bool RecordingBridge::DeepLinkHandle(const std::string& url)
{
    Record("DeepLinkHandle(" + url + ")");
    return false;
}

void RecordingBridge::JoinCampaign(const std::string& accessToken)
{
    Record("JoinCampaign(" + accessToken + ")");
}
void RecordingBridge::OpenRatePopup()
{
    Record("OpenRatePopup");
}
bool RecordingBridge::IsCameraPermissionGranted()
{
    return Query("IsCameraPermissionGranted");
}
void RecordingBridge::RequestCameraPermission()
{
    Record("RequestCameraPermission");
}
void RecordingBridge::ShowAppSetting()
{
    Record("ShowAppSetting");
}
bool RecordingBridge::IsShowReloadAd()
{
    return Query("IsShowReloadAd");
}
bool RecordingBridge::IsShowSettingAd()
{
    return Query("IsShowSettingAd");
}

// A key that is not in the map reads as 0, which a caller cannot tell from a stored 0; the
// recorded text still shows which key was asked for.
int32_t RecordingBridge::GetRemoteConfigIntValue(const std::string& key)
{
    Record("GetRemoteConfigIntValue(" + key + ")");
    auto found = remoteInts.find(key);
    return found == remoteInts.end() ? 0 : found->second;
}

std::string RecordingBridge::GetRemoteConfigStringValue(const std::string& key)
{
    Record("GetRemoteConfigStringValue(" + key + ")");
    auto found = remoteStrings.find(key);
    return found == remoteStrings.end() ? std::string {} : found->second;
}

bool RecordingBridge::GetRemoteConfigBoolValue(const std::string& key)
{
    Record("GetRemoteConfigBoolValue(" + key + ")");
    auto found = remoteBools.find(key);
    // The end test must come first, as found may be dereferenced only when the key exists.
    return found != remoteBools.end() && found->second;
}

void RecordingBridge::LoadFBNative()
{
    Record("LoadFBNative");
}
void RecordingBridge::ShowFBNative()
{
    Record("ShowFBNative");
}
void RecordingBridge::HideFBNative()
{
    Record("HideFBNative");
}
void RecordingBridge::HideAllBannerAds()
{
    Record("HideAllBannerAds");
}
void RecordingBridge::HideAllRectAds()
{
    Record("HideAllRectAds");
}
void RecordingBridge::LoadOpenAppAds()
{
    Record("LoadOpenAppAds");
}
void RecordingBridge::ShowOpenAppAds()
{
    Record("ShowOpenAppAds");
}
bool RecordingBridge::IsOpenAppAdsAvailable()
{
    return Query("IsOpenAppAdsAvailable");
}
void RecordingBridge::DisableAdsInter()
{
    Record("DisableAdsInter");
}
void RecordingBridge::EnableAdsInter()
{
    Record("EnableAdsInter");
}
bool RecordingBridge::IsConsentFlowFinish()
{
    return Query("IsConsentFlowFinish", true);
}
bool RecordingBridge::AdMobCanRequestAds()
{
    return Query("AdMobCanRequestAds");
}
void RecordingBridge::DisableResumeAds()
{
    Record("DisableResumeAds");
}
void RecordingBridge::EnableResumeAds()
{
    Record("EnableResumeAds");
}
void RecordingBridge::LoadCollapsibleBanner()
{
    Record("LoadCollapsibleBanner");
}

void RecordingBridge::ShowFreeMrec(const std::string& position, int32_t offsetY)
{
    // Arguments are joined by a comma without a space, for example "ShowFreeMrec(top,-20)".
    Record("ShowFreeMrec(" + position + "," + std::to_string(offsetY) + ")");
}

void RecordingBridge::HideFreeMrec()
{
    Record("HideFreeMrec");
}

} // namespace ui_test
