#pragma once

#include "app/BridgeScript.h"
#include "src/bridge/EditorBridge.h"

#include <memory>

namespace prankcall {

// The desktop stub with the answers a scenario sets: remote values and the
// answers of the bridge's questions come from the script where it has them,
// and the stub's at-once playback of interstitial ends, rewards and the
// camera grant can be switched off. Its calls reach the trace through the
// TracingBridge around it, once each.
class ScriptedBridge : public EditorBridge {
public:
    explicit ScriptedBridge(std::shared_ptr<BridgeScript> script);

    const BridgeScript& Script() const { return *_script; }

    bool IsVideoRewardAvailable() override;
    bool IsOnline() override;
    bool IsInterAdsAvailable() override;
    void ShowInterAds(int32_t requestCode) override;
    void ShowVideoAds(const std::string& placement, int32_t requestCode) override;
    int32_t GetGameplayAdType() override;
    int32_t GetRectAdType() override;
    std::string GetRefCodeCached() override;
    std::string GetCurrentAccessToken() override;
    bool DeepLinkHandle(const std::string& url) override;
    bool IsCameraPermissionGranted() override;
    void RequestCameraPermission() override;
    bool IsShowReloadAd() override;
    bool IsShowSettingAd() override;
    int32_t GetRemoteConfigIntValue(const std::string& key) override;
    std::string GetRemoteConfigStringValue(const std::string& key) override;
    bool GetRemoteConfigBoolValue(const std::string& key) override;
    bool IsOpenAppAdsAvailable() override;
    bool IsConsentFlowFinish() override;
    bool AdMobCanRequestAds() override;

private:
    std::shared_ptr<BridgeScript> _script;
};

} // namespace prankcall
