#include "src/ui/LostInternetPopup.h"

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/GameSingleton.h"
#include "src/ui/PopupLookup.h"

#include <stdexcept>

namespace prankcall {

void LostInternetPopup::Start()
{
    host::UIPopup& popup = PopupOf(GetGameObject(), "LostInternetPopup");
    _ref = host::Ref<host::UIPopup>(&popup);
    FirstButtonOf(popup, "LostInternetPopup").onClick.AddListener([] {
        IZelvoBridge* bridge = GameSingleton::Instance().NativeBridge();
        if (bridge == nullptr) {
            throw std::logic_error("the root object has no native bridge");
        }
        bridge->OpenInternetSetting();
    });
}

} // namespace prankcall
