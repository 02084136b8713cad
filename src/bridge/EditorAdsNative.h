#pragma once

#include "src/bridge/IAdsNativeLoader.h"

namespace prankcall::Scipts::Services::AdsNative {

// The desktop loader: fixed texts, no pictures, and a request that never
// loads, so no ad is ever bound.
class EditorAdsNative : public IAdsNativeLoader {
public:
    void RequestAds(std::function<void()> callBackOnAdLoaded) override;
    void OnDestroy() override;
    bool IsLoaded() override;
    std::string IconTexture() const override;
    std::string AdChoicesTexture() const override;
    std::string HeadLineStr() const override;
    std::string CTA() const override;
    std::string Advertiser() const override;
    void RegisterIcon(host::GameObject& object) override;
    void RegisterAdChoicesIcon(host::GameObject& object) override;
    void RegisterCTA(host::GameObject& object) override;
    void RegisterHeadLine(host::GameObject& object) override;
};

} // namespace prankcall::Scipts::Services::AdsNative
