#include "src/ui/SettingButton.h"

#include "src/bridge/AdsHelper.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/PopupStackRegistry.h"

#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"

#include <string>

namespace prankcall {

void SettingButton::OnClick()
{
    ServiceLocator::Instance().Resolve<AdsHelper>()->CacheLastAds();
    const host::Ref<host::UIPopup> popup = host::PopupCatalogue::Get(std::string(GameConstants::POPUP_SETTING_NAME));
    // Without a template the catalogue has already warned; the tap does nothing more.
    if (!popup) {
        return;
    }
    PopupStackRegistry::AddPopupToStack(
        popup, KeepCurrent {}, PopupStackRegistry::BASE_ORDER_POPUP, PopupStackRegistry::STACK_NONE);
}

} // namespace prankcall
