/*
 * Declares the boundary between the app and the native SDK, so callers work the same on whichever
 * bridge MakeDefaultBridge builds. Queries return their answer directly, while operations that
 * show or request something return void. Their outcome has to come back another way: EditorBridge,
 * for one, reports it through ZelvoSdkHelper, identified by the request code where there is one.
 * An operation added here must be defined in each concrete bridge before that bridge can be built.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace prankcall {

// Parameters of an analytics event: names to texts, in the order they were
// added, which is the order the JSON text lists them in.
using EventData = std::vector<std::pair<std::string, std::string>>;

// Everything the app asks of the native SDK. The operations keep their slot
// order; implementations declare them in the same order.
class IZelvoBridge {
public:
    // Virtual because bridges are owned and deleted through std::unique_ptr<IZelvoBridge>.
    virtual ~IZelvoBridge() = default;

    virtual void WarmUp() = 0;
    virtual bool IsVideoRewardAvailable() = 0;
    virtual bool IsOnline() = 0;
    virtual void ShowAds(const std::string& placementName) = 0;
    virtual bool IsInterAdsAvailable() = 0;
    // The caller picks the code and needs it to match the later report to this request.
    virtual void ShowInterAds(int32_t requestCode) = 0;
    virtual void ShowVideoAds(const std::string& placement, int32_t requestCode) = 0;
    virtual void LogEvent(const std::string& eventName, const EventData& eventData) = 0;
    virtual void ActiveFlashLight() = 0;
    virtual void Vibrate(int64_t durationInMs) = 0;
    virtual void OpenInternetSetting() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowNativeRectAd() = 0;
    virtual void HideNativeRectAd() = 0;
    virtual void ShowNativeBannerAd() = 0;
    virtual void HideNativeBannerAd() = 0;
    virtual int32_t GetGameplayAdType() = 0;
    virtual int32_t GetRectAdType() = 0;
    virtual void ShowRECTAds() = 0;
    virtual void HideRECTAds() = 0;
    virtual void SetDebugMode(bool isDebug) = 0;
    virtual void OpenLoginScene() = 0;
    virtual void GetUserInfo(const std::string& accessToken) = 0;
    virtual void RefCheckIn(const std::string& accessToken, const std::string& refCode) = 0;
    virtual std::string GetRefCodeCached() = 0;
    virtual std::string GetCurrentAccessToken() = 0;
    virtual bool DeepLinkHandle(const std::string& url) = 0;
    virtual void JoinCampaign(const std::string& accessToken) = 0;
    virtual void OpenRatePopup() = 0;
    virtual bool IsCameraPermissionGranted() = 0;
    // Returns no answer; the grant arrives as a separate report, which may come before this call
    // returns, as it does in EditorBridge.
    virtual void RequestCameraPermission() = 0;
    virtual void ShowAppSetting() = 0;
    virtual bool IsShowReloadAd() = 0;
    virtual bool IsShowSettingAd() = 0;
    // The three getters have no way to signal an unknown key, so a caller cannot tell a fallback
    // from a real value. The key must be read with the getter of its own type.
    virtual int32_t GetRemoteConfigIntValue(const std::string& key) = 0;
    virtual std::string GetRemoteConfigStringValue(const std::string& key) = 0;
    virtual bool GetRemoteConfigBoolValue(const std::string& key) = 0;
    virtual void LoadFBNative() = 0;
    virtual void ShowFBNative() = 0;
    virtual void HideFBNative() = 0;
    virtual void HideAllBannerAds() = 0;
    virtual void HideAllRectAds() = 0;
    virtual void LoadOpenAppAds() = 0;
    virtual void ShowOpenAppAds() = 0;
    virtual bool IsOpenAppAdsAvailable() = 0;
    virtual void DisableAdsInter() = 0;
    virtual void EnableAdsInter() = 0;
    virtual bool IsConsentFlowFinish() = 0;
    virtual bool AdMobCanRequestAds() = 0;
    virtual void DisableResumeAds() = 0;
    virtual void EnableResumeAds() = 0;
    virtual void LoadCollapsibleBanner() = 0;
    virtual void ShowFreeMrec(const std::string& position, int32_t offsetY) = 0;
    virtual void HideFreeMrec() = 0;

protected:
    // Protected, so that implementations can be copied as their own type while code holding just
    // an interface reference cannot copy or assign through it, which would leave the derived part
    // behind.
    IZelvoBridge() = default;
    IZelvoBridge(const IZelvoBridge&) = default;
    IZelvoBridge& operator=(const IZelvoBridge&) = default;
};

} // namespace prankcall
