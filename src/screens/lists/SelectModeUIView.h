#pragma once

#include "src/ui/CustomViewShowAds.h"

#include <string>

namespace prankcall {

// The home screen's view, "SelectModeView". The back key never leaves it.
class SelectModeUIView : public CustomViewShowAds {
public:
    std::string ViewId() const override;
    void OnBackPressed(const host::BackSignal& signal) override;
    bool IsShowAdsOnVisible() const override { return false; }

    bool FirstTimeCallInterAds() const { return _firstTimeCallInterAds; }

protected:
    void Start() override;

private:
    bool _firstTimeCallInterAds = false;
};

} // namespace prankcall
