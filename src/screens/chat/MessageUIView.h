#pragma once

#include "src/ui/CustomViewShowAds.h"

#include <cstdint>
#include <string>

namespace prankcall {

// The view of the chat screen. It reports its opening as the call screens
// do, "GunView", and shows no interstitial on becoming visible.
class MessageUIView : public CustomViewShowAds {
public:
    std::string ViewId() const override;
    void ExtraActionOnVisible() override;
    // Back to the character list, as it was left; no interstitial.
    void OnBackPressed(const host::BackSignal& signal) override;
    bool IsShowAdsOnVisible() const override { return false; }
    int32_t InterAdsCode() const override;
};

} // namespace prankcall
