/*
 * Trades a watched video for one background. Init records the id and shows the picture, while
 * Start finds the owning popup and binds the two buttons. The unlock reaches the rest of the app
 * as an UnlockBackground record on the message broker, so the popup needs no link to whoever
 * handles it.
 */
#include "src/screens/extras/UnlockBackgroundPopup.h"

#include "host/engine/GameObject.h"
#include "host/messaging/MessageBroker.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/data/BackgroundRecords.h"
#include "src/ui/PopupLookup.h"

namespace prankcall {

void UnlockBackgroundPopup::Init(const BackgroundConfig& config)
{
    // OnUnlock reads this id at the click, so Init has to run before it; until then the id is 0.
    _bgId = config.id;
    if (host::Image* picture = bgImage.Get()) {
        picture->SetSprite(host::Sprite { config.UISprite });
        // Sized after the new sprite is in place, so that the size is taken from it.
        picture->SetNativeSize();
    }
}

void UnlockBackgroundPopup::Start()
{
    _popupRef = host::Ref<host::UIPopup>(&PopupOf(GetGameObject(), "UnlockBackgroundPopup"));
    // The buttons go with this popup's object, and the component with them.
    if (host::Button* close = closeButton.Get()) {
        close->onPointerUp.AddListener([this] { Hide(); });
    }
    if (host::Button* unlock = unlockButton.Get()) {
        unlock->onPointerUp.AddListener([this] { OnUnlock(); });
    }
}

void UnlockBackgroundPopup::OnUnlock()
{
    // The continuation runs after the popup is destroyed: it keeps the id,
    // not the component.
    const int32_t bgId = _bgId;
    ServiceLocator::Instance().Resolve<AdsHelper>()->ShowVideoAds(GameConstants::UNLOCK_BG_ADS_REQUEST_CODE + bgId,
        [bgId] { host::MessageBroker::Default().Publish(UnlockBackground { bgId }); });
    Hide();
}

void UnlockBackgroundPopup::Hide()
{
    if (host::UIPopup* popup = _popupRef.Get()) {
        popup->Hide();
    }
}

} // namespace prankcall
