/*
 * Runs the base view's step when the screen becomes visible, then either publishes a lost
 * connection or requests an interstitial, never both. Subclasses steer the ad part through the two
 * virtual methods.
 */
#include "src/ui/CustomViewShowAds.h"

#include "host/messaging/IMessageHub.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/NetworkStateEvent.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"

namespace prankcall {

int32_t CustomViewShowAds::InterAdsCode() const
{
    return GameConstants::DEFAULT_ADS_REQUEST_CODE;
}

void CustomViewShowAds::ExtraActionOnVisible()
{
    BaseCustomUIView::ExtraActionOnVisible();
    if (!GameSingleton::RequireBridge("a view that shows ads").IsOnline()) {
        NetworkStateEvent lost { host::Ref<host::Object>(this) };
        lost.isAvailable = false;
        ServiceLocator::Instance().Resolve<host::IMessageHub>()->Publish(lost);
        // Offline ends here, so IsShowAdsOnVisible is not asked and no ad is requested.
        return;
    }
    if (IsShowAdsOnVisible()) {
        ServiceLocator::Instance().Resolve<AdsHelper>()->ShowInterAds(InterAdsCode());
    }
}

} // namespace prankcall
