#include "src/screens/random_popup/MessageNotificationView.h"

#include "host/effects/Haptics.h"
#include "host/media/SoundManager.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/core/DLog.h"

namespace prankcall {

void MessageNotificationView::Init(host::UIPopup& popup)
{
    const host::Ref<host::UIPopup> target(&popup);
    if (host::Button* reject = rejectButton.Get()) {
        reject->onClick.AddListener([target] {
            DLog::Log("Reject Message");
            if (host::UIPopup* live = target.Get()) {
                live->Hide();
            }
        });
    }
    if (host::Button* accept = acceptButton.Get()) {
        const host::Ref<MessageNotificationView> self(this);
        accept->onClick.AddListener([self, target] {
            DLog::Log("Show Message");
            if (MessageNotificationView* live = self.Get()) {
                AcceptPick(live->_soundConfig, target);
            }
        });
    }
}

void MessageNotificationView::Active()
{
    host::Haptics::PlayPreset(host::Haptics::Preset::MediumImpact);
    if (tinkAudioClip) {
        host::SoundManager::PlaySfx(tinkAudioClip);
    }
}

void MessageNotificationView::Deactive() { }

void MessageNotificationView::SetData(const SoundConfig& config)
{
    _soundConfig = config;
    ShowPicture(iconImage.Get(), config.iconBtn);
    if (host::Text* text = contentText.Get()) {
        text->SetTerm(CharacterTerm(config));
    }
}

} // namespace prankcall
