#pragma once

#include "host/engine/Object.h"
#include "host/media/AudioClip.h"
#include "src/data/SoundConfig.h"
#include "src/screens/random_popup/BaseNotificationView.h"

namespace host {
class Button;
class Image;
class Text;
} // namespace host

namespace prankcall {

// The chat-message face of the random popup: the character's picture and
// message line, a reject and an accept button; a tap and the message sound
// when the popup has finished showing.
class MessageNotificationView : public BaseNotificationView {
public:
    // Editor values.
    host::Ref<host::Image> iconImage;
    host::Ref<host::Text> contentText;
    host::Ref<host::Button> rejectButton;
    host::Ref<host::Button> acceptButton;
    host::AudioClipRef tinkAudioClip;

    void Init(host::UIPopup& popup) override;
    void Active() override;
    void Deactive() override;
    void SetData(const SoundConfig& config) override;

    const SoundConfig& ShownConfig() const { return _soundConfig; }

private:
    SoundConfig _soundConfig;
};

} // namespace prankcall
