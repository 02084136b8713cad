#pragma once

#include "src/ui/BaseCustomUIView.h"

#include <cstdint>

namespace prankcall {

// A main screen that, on becoming visible, announces a lost connection when
// the bridge reports the device offline, and otherwise shows an interstitial
// unless it switches that off.
class CustomViewShowAds : public BaseCustomUIView {
public:
    void ExtraActionOnVisible() override;
    virtual bool IsShowAdsOnVisible() const { return true; }
    virtual int32_t InterAdsCode() const;
};

} // namespace prankcall
