#pragma once

#include "src/ui/CustomViewShowAds.h"

namespace prankcall {

// The view of the in-call screen.
class GunUIView : public CustomViewShowAds {
public:
    std::string ViewId() const override;
    // Reports the in-call screen's id, as the three call screens all do.
    void ExtraActionOnVisible() override;
    void OnBackPressed(const host::BackSignal& signal) override;
    bool IsShowAdsOnVisible() const override { return false; }
    int32_t InterAdsCode() const override;
};

} // namespace prankcall
