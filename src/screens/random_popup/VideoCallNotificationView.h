#pragma once

#include "host/engine/Object.h"
#include "host/media/AudioClip.h"
#include "host/schedule/Task.h"
#include "src/data/SoundConfig.h"
#include "src/screens/random_popup/BaseNotificationView.h"

namespace host {
class Button;
class Image;
class Text;
class UIPopup;
} // namespace host

namespace prankcall {

// A video-call face of the random popup: the caller's picture, name and
// blurred background, a looping ringtone and up to twenty haptic pulses
// while it rings, a reject and an accept button. A full-screen layout hides
// the rectangle ad while it rings, and its rejects are counted on the root
// object towards an interstitial.
class VideoCallNotificationView : public BaseNotificationView {
public:
    static constexpr int MAX_PULSES = 20;
    static constexpr double PULSE_INTERVAL = 1.0;
    static constexpr float PULSE_AMPLITUDE = 0.8F;
    static constexpr float PULSE_FREQUENCY = 1.0F;
    static constexpr float PULSE_DURATION = 0.5F;

    // Editor values.
    host::Ref<host::Image> icon;
    host::Ref<host::Text> nameLocalize;
    // May be none: the layout then has no background to load.
    host::Ref<host::Image> bgImage;
    host::Ref<host::Button> rejectButton;
    host::Ref<host::Button> acceptButton;
    host::AudioClipRef ringtonAudioClip;
    bool isFullScreen = false;

    void Init(host::UIPopup& popup) override;
    void Active() override;
    void Deactive() override;
    void SetData(const SoundConfig& config) override;

    void SetVisual(const SoundConfig& config);
    // Neither flow touches the layout once its popup is gone.
    host::Task<void> SetBlurBg();
    host::Task<void> Vibrate();

    bool IsRinging() const { return _isActive; }
    const SoundConfig& ShownConfig() const { return _soundConfig; }

private:
    void OnReject();
    void OnAccept();

    bool _isActive = false;
    host::Ref<host::UIPopup> _popup;
    SoundConfig _soundConfig;
};

} // namespace prankcall
