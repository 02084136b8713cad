#pragma once

#include "src/bridge/IZelvoBridge.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ui_test {

// A bridge that answers from maps and records every call, in order, as the
// operation's name followed by its arguments in parentheses when it has any:
// "ShowInterAds(9999)", "LogEvent(af_inters_ad_eligible)", "IsOnline".
class RecordingBridge final : public prankcall::IZelvoBridge {
public:
    // Answers of the parameterless queries by operation name ("IsOnline",
    // "IsInterAdsAvailable", ...); a query not in the map answers `true` for
    // IsOnline and IsConsentFlowFinish, false or 0 otherwise.
    std::map<std::string, bool, std::less<>> answers;
    std::map<std::string, int32_t, std::less<>> intAnswers;
    // Remote configuration by key.
    std::map<std::string, bool, std::less<>> remoteBools;
    std::map<std::string, int32_t, std::less<>> remoteInts;
    std::map<std::string, std::string, std::less<>> remoteStrings;

    std::vector<std::string> calls;

    std::size_t Count(std::string_view call) const;
    // Calls other than the parameterless queries (what the bridge was asked to do).
    std::vector<std::string> Actions() const;

    void WarmUp() override;
    bool IsVideoRewardAvailable() override;
    bool IsOnline() override;
    void ShowAds(const std::string& placementName) override;
    bool IsInterAdsAvailable() override;
    void ShowInterAds(int32_t requestCode) override;
    void ShowVideoAds(const std::string& placement, int32_t requestCode) override;
    void LogEvent(const std::string& eventName, const prankcall::EventData& eventData) override;
    void ActiveFlashLight() override;
    void Vibrate(int64_t durationInMs) override;
    void OpenInternetSetting() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowNativeRectAd() override;
    void HideNativeRectAd() override;
    void ShowNativeBannerAd() override;
    void HideNativeBannerAd() override;
    int32_t GetGameplayAdType() override;
    int32_t GetRectAdType() override;
    void ShowRECTAds() override;
    void HideRECTAds() override;
    void SetDebugMode(bool isDebug) override;
    void OpenLoginScene() override;
    void GetUserInfo(const std::string& accessToken) override;
    void RefCheckIn(const std::string& accessToken, const std::string& refCode) override;
    std::string GetRefCodeCached() override;
    std::string GetCurrentAccessToken() override;
    bool DeepLinkHandle(const std::string& url) override;
    void JoinCampaign(const std::string& accessToken) override;
    void OpenRatePopup() override;
    bool IsCameraPermissionGranted() override;
    void RequestCameraPermission() override;
    void ShowAppSetting() override;
    bool IsShowReloadAd() override;
    bool IsShowSettingAd() override;
    int32_t GetRemoteConfigIntValue(const std::string& key) override;
    std::string GetRemoteConfigStringValue(const std::string& key) override;
    bool GetRemoteConfigBoolValue(const std::string& key) override;
    void LoadFBNative() override;
    void ShowFBNative() override;
    void HideFBNative() override;
    void HideAllBannerAds() override;
    void HideAllRectAds() override;
    void LoadOpenAppAds() override;
    void ShowOpenAppAds() override;
    bool IsOpenAppAdsAvailable() override;
    void DisableAdsInter() override;
    void EnableAdsInter() override;
    bool IsConsentFlowFinish() override;
    bool AdMobCanRequestAds() override;
    void DisableResumeAds() override;
    void EnableResumeAds() override;
    void LoadCollapsibleBanner() override;
    void ShowFreeMrec(const std::string& position, int32_t offsetY) override;
    void HideFreeMrec() override;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    bool Query(std::string_view name, bool fallback = false);
    int32_t QueryInt(std::string_view name);
};

} // namespace ui_test
