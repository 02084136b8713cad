/*
 * Finds the popup it sits on at start and makes that popup's first button open the internet
 * settings; the bridge is fetched at each click, not held.
 */
#include "src/ui/LostInternetPopup.h"

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/GameSingleton.h"
#include "src/ui/PopupLookup.h"

namespace prankcall {

void LostInternetPopup::Start()
{
    host::UIPopup& popup = PopupOf(GetGameObject(), "LostInternetPopup");
    _ref = host::Ref<host::UIPopup>(&popup);
    FirstButtonOf(popup, "LostInternetPopup").onClick.AddListener([] {
        GameSingleton::RequireBridge("the lost-internet popup").OpenInternetSetting();
    });
}

} // namespace prankcall
