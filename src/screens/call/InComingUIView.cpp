#include "src/screens/call/InComingUIView.h"

#include "src/core/GameConstants.h"
#include "src/screens/call/CallViewBack.h"

namespace prankcall {

std::string InComingUIView::ViewId() const
{
    return std::string(GameConstants::IN_COMING_VIEW_NAME);
}

void InComingUIView::ExtraActionOnVisible()
{
    CustomViewShowAds::ExtraActionOnVisible();
    call_screens::ReportCallScene();
}

void InComingUIView::OnBackPressed(const host::BackSignal& /*signal*/)
{
    if (CanBack()) {
        call_screens::BackToCharacterList(*this);
    }
}

int32_t InComingUIView::InterAdsCode() const
{
    return call_screens::CallInterAdsCode();
}

} // namespace prankcall
