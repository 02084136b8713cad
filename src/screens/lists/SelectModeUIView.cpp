/*
 * Names the home view and answers the back key with at most a log line; the base class's Start
 * runs before the flag is set.
 */
#include "src/screens/lists/SelectModeUIView.h"

#include "src/core/DLog.h"
#include "src/core/GameConstants.h"

namespace prankcall {

void SelectModeUIView::Start()
{
    CustomViewShowAds::Start();
    _firstTimeCallInterAds = true;
}

std::string SelectModeUIView::ViewId() const
{
    return std::string(GameConstants::SELECT_MODE_VIEW_NAME);
}

void SelectModeUIView::OnBackPressed(const host::BackSignal& /*signal*/)
{
    if (CanBack()) {
        DLog::Log("Nothing to back");
    }
}

} // namespace prankcall
