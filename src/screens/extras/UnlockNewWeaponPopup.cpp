/*
 * Trades a watched video for one character. Init records the id and type and dresses the popup,
 * while Start finds the owning popup and binds the two buttons. OnUnlock copies the id and type
 * into the video's callback, which unlocks the character and reports it.
 */
#include "src/screens/extras/UnlockNewWeaponPopup.h"

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/data/GunDataController.h"
#include "src/ui/PopupLookup.h"

#include <string>

namespace prankcall {

void UnlockNewWeaponPopup::Init(const SoundConfig& gunConfig)
{
    _gunId = gunConfig.id;
    _type = gunConfig.type;
    if (host::Text* name = gunName.Get()) {
        // The term is built from type and id, so a character with id 7 ends in "_7" after its
        // type's text.
        name->SetTerm("key_gun_name_" + ToString(_type) + "_" + std::to_string(_gunId));
    }
    if (host::Image* visual = gunVisual.Get()) {
        // The angles are assigned, not added, so a second Init leaves the same rotation.
        visual->GetGameObject().Rect().localEulerAngles = { 180.0F, 0.0F, -90.0F };
        visual->SetNativeSize();
    }
}

void UnlockNewWeaponPopup::Start()
{
    _popupRef = host::Ref<host::UIPopup>(&PopupOf(GetGameObject(), "UnlockNewWeaponPopup"));
    // The buttons go with this popup's object, and the component with them.
    if (host::Button* close = closeButton.Get()) {
        close->onPointerUp.AddListener([this] { Hide(); });
    }
    if (host::Button* unlock = unlockButton.Get()) {
        unlock->onPointerUp.AddListener([this] { OnUnlock(); });
    }
}

void UnlockNewWeaponPopup::OnUnlock()
{
    // The continuation runs after the popup is destroyed: it keeps the
    // character, not the component.
    const SoundType type = _type;
    const int32_t gunId = _gunId;
    // The request code carries only the id, so characters of two types with the same id share a
    // code; the captured type tells them apart.
    ServiceLocator::Instance().Resolve<AdsHelper>()->ShowVideoAds(
        GameConstants::UNLOCK_GUN_ADS_REQUEST_CODE + gunId, [type, gunId] {
            auto& services = ServiceLocator::Instance();
            services.Resolve<GunDataController>()->OnUnlockNewGun(type, gunId);
            services.Resolve<AnalyticHelper>()->UnlockGunEvent(std::to_string(gunId));
        });
    Hide();
}

void UnlockNewWeaponPopup::Hide()
{
    if (host::UIPopup* popup = _popupRef.Get()) {
        popup->Hide();
    }
}

} // namespace prankcall
