#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/schedule/Routine.h"
#include "host/schedule/Task.h"
#include "src/data/SoundConfig.h"

#include <memory>

namespace host {
class Button;
class RawImage;
class RenderTexture;
class Text;
class Toggle;
class UIView;
struct VideoClip;
class VideoPlayer;
class WebCamTexture;
} // namespace host

namespace prankcall {

class PositionBaseOnBannerType;

// The answered call: the character's clip full screen, a small preview of
// the front camera and a call timer. The clip's end or the hang-up button
// ends the call once, opening the call-ended screen and counting a completed
// call; the back key returns to the character list without either.
class GunViewController : public host::Component {
public:
    static constexpr int CameraWidth = 330;
    static constexpr int CameraHeight = 417;
    static constexpr int CameraFps = 60;
    static constexpr double CameraStartDelay = 0.5;
    static constexpr double TimerStep = 1.0;
    static constexpr int ShowingFrameRate = 60;
    static constexpr int HiddenFrameRate = 30;

    GunViewController();
    ~GunViewController() override;

    // Editor fields.
    host::Ref<host::Button> backButton;
    host::Ref<host::Text> text;
    host::Ref<host::Toggle> showCamToggle;
    host::Ref<host::RawImage> _rawImage;
    host::Ref<host::VideoPlayer> myVideoPlayer;
    host::Ref<host::RawImage> rawImageVideo;
    host::Ref<host::RenderTexture> newRenderTexture;
    host::Ref<PositionBaseOnBannerType> bottomView;
    host::Ref<host::VideoPlayer> vp;

    // Counts and announces the call; called before the screen shows.
    void Init(SoundConfig soundConfig);
    void SetVideoClip(std::shared_ptr<const host::VideoClip> clip);
    // Ends the call: the clip's end or the hang-up button.
    void VideoFinish(host::VideoPlayer* player);
    void VideoPlayerPrepared(host::VideoPlayer& player);
    void ShowCam(bool check);
    void ShowRawImage();

    const SoundConfig& CurrentSoundConfig() const { return _soundConfig; }
    const host::WebCamTexture* CameraTexture() const { return _backCamTexture.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Shows the call-ended screen and sets it up for this call's character.
    void OpenCallEnded() const;
    void OnShowStarted();
    void OnHideFinished();
    void ActionOnShow();
    void StartClip();
    host::Task<void> ShowCamPreview();
    void InitCamPreview();
    void HideCamPreview();
    void CountDownTimer(host::Text* label);
    host::Routine ShowCountDownTimer(host::Ref<host::Text> label, float time);
    static void ClearOutRenderTexture(host::RenderTexture* texture);

    bool _setTime = false;
    host::RoutineHandle _timeCounterHandle;
    SoundConfig _soundConfig;
    host::Ref<host::UIView> _viewRef;
    bool _cameraInit = false;
    std::unique_ptr<host::WebCamTexture> _backCamTexture;
    // The end of the call acts once per shown call.
    bool _callEnded = true;
};

} // namespace prankcall
