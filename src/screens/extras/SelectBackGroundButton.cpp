/*
 * Turns a click into a popup: the catalogue is asked for the background picker by its name, and
 * what it returns goes to the popup stack registry at the base popup order, with STACK_NONE.
 */
#include "src/screens/extras/SelectBackGroundButton.h"

#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"
#include "src/core/GameConstants.h"
#include "src/ui/PopupStackRegistry.h"

#include <string>

namespace prankcall {

void SelectBackGroundButton::OnClick()
{
    const host::Ref<host::UIPopup> popup
        = host::PopupCatalogue::Get(std::string(GameConstants::POPUP_SELECTBACKGROUND_NAME));
    // Without a template the catalogue has already warned.
    if (!popup) {
        return;
    }
    PopupStackRegistry::AddPopupToStack(
        popup, KeepCurrent {}, PopupStackRegistry::BASE_ORDER_POPUP, PopupStackRegistry::STACK_NONE);
}

} // namespace prankcall
