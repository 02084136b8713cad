#pragma once

#include "src/bridge/IZelvoBridge.h"

#include "host/jni/JavaClass.h"

#include <string>
#include <string_view>

namespace prankcall {

// The bridge to the native SDK: static calls on its Java bridge class. Calls
// run synchronously on the calling thread. Failures of a native call (no VM,
// no class, no method, a Java exception) are not caught here: they reach the
// caller as exceptions, with no Java exception left pending.
class AndroidBridge : public IZelvoBridge {
public:
    // Binds ZelvoConstants::ANDROID_BRIDGE_CLASS; throws when it cannot.
    AndroidBridge();

    void WarmUp() override;
    bool IsVideoRewardAvailable() override;
    bool IsOnline() override;
    void ShowAds(const std::string& placementName) override;
    bool IsInterAdsAvailable() override;
    void ShowInterAds(int32_t requestCode) override;
    void ShowVideoAds(const std::string& placement, int32_t requestCode) override;
    void LogEvent(const std::string& eventName, const EventData& eventData) override;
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

    // The interstitial without a request code.
    void ShowInterAds();

    // Opens the line the bridge writes to the host's log for RefCheckIn.
    static constexpr std::string_view LOG_TAG = "[ZelvoBridge]";

private:
    host::jni::JavaClass _javaBridge;
    std::string _cacheRefCode;
};

} // namespace prankcall
