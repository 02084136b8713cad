/*
 * Ties the chat view into the shared view flow: it logs the opening, answers the back signal by
 * returning to the character list, and picks an ad request code by the view recorded before it.
 */
#include "src/screens/chat/MessageUIView.h"

#include "src/bridge/AnalyticHelper.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/SimpleViewController.h"

namespace prankcall {

std::string MessageUIView::ViewId() const
{
    return std::string(GameConstants::MESSAGE_VIEW_NAME);
}

void MessageUIView::ExtraActionOnVisible()
{
    CustomViewShowAds::ExtraActionOnVisible();
    ServiceLocator::Instance().Resolve<AnalyticHelper>()->OpenViewEvent(std::string(GameConstants::GUN_VIEW_NAME));
}

void MessageUIView::OnBackPressed(const host::BackSignal& /*signal*/)
{
    if (!CanBack()) {
        return;
    }
    // The list is shown before this view hides.
    ServiceLocator::Instance().Resolve<SimpleViewController>()->RequireView(GameConstants::SELECT_GUN_VIEW_NAME).Show();
    HideInstant();
}

int32_t MessageUIView::InterAdsCode() const
{
    // Coming from the character list gives INTER_ADS_REQUEST_CODE_1; a different last view gives
    // the default code.
    const auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    return views->LastViewName() == GameConstants::SELECT_GUN_VIEW_NAME ? GameConstants::INTER_ADS_REQUEST_CODE_1
                                                                        : GameConstants::DEFAULT_ADS_REQUEST_CODE;
}

} // namespace prankcall
