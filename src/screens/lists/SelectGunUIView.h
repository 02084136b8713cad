#pragma once

#include "src/ui/CustomViewShowAds.h"

#include <cstdint>
#include <string>

namespace prankcall {

// The character list's view, "SelectGunView". It reports its opening when it
// becomes visible and goes back to the home screen on the back key.
class SelectGunUIView : public CustomViewShowAds {
public:
    std::string ViewId() const override;
    void ExtraActionOnVisible() override;
    // The device back key: the home screen, with no interstitial.
    void OnBackPressed(const host::BackSignal& signal) override;
    bool IsShowAdsOnVisible() const override { return false; }
    int32_t InterAdsCode() const override;
};

} // namespace prankcall
