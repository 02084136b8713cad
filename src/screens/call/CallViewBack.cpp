/*
 * Holds the steps the call views share: reporting the scene, returning to the character list and
 * choosing the interstitial code from the last view's name.
 */
#include "src/screens/call/CallViewBack.h"

#include "host/ui/UIView.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/SimpleViewController.h"

#include <string>

namespace prankcall::call_screens {

void ReportCallScene()
{
    ServiceLocator::Instance().Resolve<AnalyticHelper>()->OpenViewEvent(std::string(GameConstants::GUN_VIEW_NAME));
}

void BackToCharacterList(host::UIView& view)
{
    // The list is looked up and shown before the current view is hidden, so a lookup that throws
    // leaves the current screen in place.
    ServiceLocator::Instance().Resolve<SimpleViewController>()->RequireView(GameConstants::SELECT_GUN_VIEW_NAME).Show();
    view.HideInstant();
}

int32_t CallInterAdsCode()
{
    const auto controller = ServiceLocator::Instance().Resolve<SimpleViewController>();
    return controller->LastViewName() == GameConstants::SELECT_GUN_VIEW_NAME ? GameConstants::INTER_ADS_REQUEST_CODE_1
                                                                             : GameConstants::DEFAULT_ADS_REQUEST_CODE;
}

} // namespace prankcall::call_screens
