/*
 * Names the in-call view and hands its back signal, scene report and interstitial code to the
 * shared call helpers. The base class's visible step runs before the report.
 */
#include "src/screens/call/GunUIView.h"

#include "src/core/GameConstants.h"
#include "src/screens/call/CallViewBack.h"

namespace prankcall {

std::string GunUIView::ViewId() const
{
    return std::string(GameConstants::GUN_VIEW_NAME);
}

void GunUIView::ExtraActionOnVisible()
{
    CustomViewShowAds::ExtraActionOnVisible();
    call_screens::ReportCallScene();
}

void GunUIView::OnBackPressed(const host::BackSignal& /*signal*/)
{
    if (CanBack()) {
        call_screens::BackToCharacterList(*this);
    }
}

int32_t GunUIView::InterAdsCode() const
{
    return call_screens::CallInterAdsCode();
}

} // namespace prankcall
