/*
 * Names the call-ended view and ties its back signal, scene report and interstitial code to the
 * helpers the call screens share. A back signal counts only while CanBack allows it.
 */
#include "src/screens/call/CallEndedUIView.h"

#include "src/core/GameConstants.h"
#include "src/screens/call/CallViewBack.h"

namespace prankcall {

std::string CallEndedUIView::ViewId() const
{
    return std::string(GameConstants::CALL_ENDED_VIEW_NAME);
}

void CallEndedUIView::ExtraActionOnVisible()
{
    CustomViewShowAds::ExtraActionOnVisible();
    call_screens::ReportCallScene();
}

void CallEndedUIView::OnBackPressed(const host::BackSignal& /*signal*/)
{
    if (CanBack()) {
        call_screens::BackToCharacterList(*this);
    }
}

int32_t CallEndedUIView::InterAdsCode() const
{
    return call_screens::CallInterAdsCode();
}

} // namespace prankcall
