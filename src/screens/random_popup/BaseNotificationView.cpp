#include "src/screens/random_popup/BaseNotificationView.h"

#include "host/assets/Assets.h"
#include "host/messaging/MessageBroker.h"
#include "host/ui/Image.h"
#include "host/ui/UIPopup.h"
#include "src/core/GameSingleton.h"
#include "src/screens/shared/ClickToSoundItemEvent.h"

namespace prankcall {

void BaseNotificationView::AcceptPick(const SoundConfig& config, const host::Ref<host::UIPopup>& popup)
{
    GameSingleton& root = GameSingleton::Instance();
    root.IsOpenFromNotification = true;
    root.StopRandomMessage();
    host::MessageBroker::Default().Publish(ClickToSoundItemEvent { config });
    // The pick's receivers may have hidden it already.
    if (host::UIPopup* live = popup.Get()) {
        live->Hide();
    }
}

void BaseNotificationView::ShowPicture(host::Image* image, const std::string& key)
{
    if (image == nullptr) {
        return;
    }
    if (key.empty()) {
        image->SetSprite(std::nullopt);
    } else {
        image->SetSprite(host::Assets::SpriteOf(key));
    }
}

std::string BaseNotificationView::CharacterTerm(const SoundConfig& config)
{
    return "key_" + ToString(config.type) + "_" + std::to_string(config.id);
}

} // namespace prankcall
