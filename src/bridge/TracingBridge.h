#pragma once

#include "src/bridge/IZelvoBridge.h"

#include <memory>

namespace prankcall {

// Records every operation on the host trace (BridgeTrace: "Name(arg, arg)"),
// then hands it to the bridge it wraps, so that every bridge reads alike in a
// run and no bridge writes its own trace. The trace line comes before
// anything the operation does.
class TracingBridge : public IZelvoBridge {
public:
    // Throws std::invalid_argument for an empty bridge.
    explicit TracingBridge(std::unique_ptr<IZelvoBridge> inner);

    // The wrapped bridge.
    IZelvoBridge& Inner() const { return *_inner; }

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

private:
    std::unique_ptr<IZelvoBridge> _inner;
};

// The bridge wrapped in a TracingBridge; one already wrapped stays as it is.
std::unique_ptr<IZelvoBridge> Traced(std::unique_ptr<IZelvoBridge> bridge);

} // namespace prankcall
