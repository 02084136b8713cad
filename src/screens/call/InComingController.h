#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/media/AudioClip.h"
#include "host/schedule/Routine.h"
#include "host/schedule/Task.h"
#include "src/data/SoundConfig.h"
#include "src/screens/shared/SpritesUi.h"

#include <memory>
#include <vector>

namespace host {
class Button;
class GameObject;
class Image;
class Text;
class UIView;
struct VideoClip;
} // namespace host

namespace prankcall {

class PositionBaseOnBannerType;

// The ringing incoming call: a ringtone played once with ring pulses
// (vibration and flash) every 2.5 s; answering opens the in-call screen with
// the clip prepared here, declining or the ringtone's end the call-ended
// screen.
class InComingController : public host::Component {
public:
    // Editor fields.
    host::Ref<host::Image> soundVisual;
    host::Ref<host::Image> imageBG;
    std::vector<SpritesUi> spritesUis;
    host::Ref<host::Button> openGunViewButton;
    host::Ref<host::Button> declineButton;
    host::Ref<host::Text> characterName;
    host::AudioClipRef ringIncomingAudioClip;
    host::Ref<host::GameObject> topUIGroup;
    host::Ref<PositionBaseOnBannerType> bottomView;

    float repeatRate = 2.5F;

    // Prepares the screen for one call: avatar, name, background and clip,
    // loaded one after the other under the call's tag. Awaited by the
    // character list before it shows the screen.
    host::Task<void> Init(SoundConfig soundConfig, bool isShowInterOnVisible);
    void OnClickAnswer();
    void Decline();
    void AudioFinished();
    void HideView();

    const SoundConfig& CurrentSoundConfig() const { return _soundConfig; }
    bool IsPlayingSound() const { return _isPlayingSound; }
    const std::shared_ptr<const host::VideoClip>& VideoClipCached() const { return _videoClipCached; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnShowStarted();
    void OnShowFinished();
    void OnHideStarted();
    void ActionOnShow();
    void ShowAds();
    void SetVisual(const SoundConfig& soundConfig);
    void SetUpUi();
    host::Task<void> SetBlurBg();
    host::Task<void> LoadVideoClip();
    void Vibrate();
    void Flash();
    host::Routine VfxInComing();
    void StopPulses();
    // The screen is up: shown, showing or about to show.
    bool IsUp() const;

    host::RoutineHandle _vibrateAndFlashCoroutineHandle;
    host::Ref<host::UIView> _viewRef;
    SoundConfig _soundConfig;
    bool _isPlayingSound = false;
    bool _isShowInterOnVisible = false;
    bool _isVibrating = false;
    std::shared_ptr<const host::VideoClip> _videoClipCached;
};

} // namespace prankcall
