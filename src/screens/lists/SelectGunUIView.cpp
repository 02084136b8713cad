/*
 * Gives the character list's view its name, its opening report and its back-key behaviour. The
 * back key shows the home screen and then hides this view at once, unless CanBack refuses.
 */
#include "src/screens/lists/SelectGunUIView.h"

#include "src/bridge/AnalyticHelper.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/SimpleViewController.h"

namespace prankcall {

std::string SelectGunUIView::ViewId() const
{
    return std::string(GameConstants::SELECT_GUN_VIEW_NAME);
}

void SelectGunUIView::ExtraActionOnVisible()
{
    // The base class's own work on becoming visible is kept; the report is added after it.
    CustomViewShowAds::ExtraActionOnVisible();
    ServiceLocator::Instance().Resolve<AnalyticHelper>()->OpenViewEvent(
        std::string(GameConstants::SELECT_GUN_VIEW_NAME));
}

void SelectGunUIView::OnBackPressed(const host::BackSignal& /*signal*/)
{
    if (!CanBack()) {
        return;
    }
    ServiceLocator::Instance()
        .Resolve<SimpleViewController>()
        ->RequireView(GameConstants::SELECT_MODE_VIEW_NAME)
        .Show();
    HideInstant();
}

int32_t SelectGunUIView::InterAdsCode() const
{
    // The code depends on the previous view: coming from the home screen gives
    // INTER_ADS_REQUEST_CODE_1, anything else the default.
    return ServiceLocator::Instance().Resolve<SimpleViewController>()->LastViewName()
            == GameConstants::SELECT_MODE_VIEW_NAME
        ? GameConstants::INTER_ADS_REQUEST_CODE_1
        : GameConstants::DEFAULT_ADS_REQUEST_CODE;
}

} // namespace prankcall
