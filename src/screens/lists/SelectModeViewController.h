#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/messaging/DisposableBag.h"
#include "host/schedule/Task.h"
#include "src/data/SoundConfig.h"

#include <memory>

namespace host {
class Button;
class Image;
class UIView;
struct VideoClip;
} // namespace host

namespace prankcall {

struct CameraPermissionDeniedEvent;
struct ClickToSoundItemEvent;

// The home screen: two pulsing buttons that open the character list of the
// video calls or of the chats, the rectangle ad, the random call/message
// timer and the hint of the very first visit. A pick matters here only when
// it comes from the random popup: the home screen then opens the chat, or the
// call itself through the camera permission. Created once and kept for the
// run; its flows stop at their next step once it is gone.
class SelectModeViewController : public host::Component {
public:
    // Editor fields.
    host::Ref<host::Button> fakeCallVideoButton;
    host::Ref<host::Button> fakeMessageButton;
    host::Ref<host::Image> imageTut;

    // A mode button was released: the list of that type, provided the home
    // screen is fully shown (a release during its animation is dropped).
    void OnClick(SoundType type);
    void ShowTut();
    void OnClickToSound(const ClickToSoundItemEvent& data);
    void ReleaseCachedVideoClip();

    const SoundConfig& CurrentPick() const { return _soundConfig; }
    const std::shared_ptr<const host::VideoClip>& CachedVideoClip() const { return _videoClipCached; }

protected:
    void Start() override;

private:
    void ActionOnShow();
    void ActionOnHide();
    void OnCameraPermissionGranted();
    void OnCameraPermissionDenied(const CameraPermissionDeniedEvent& record);
    // Flows started and not awaited.
    host::Task<void> OpenNextScene(SoundConfig soundConfig);
    host::Task<void> OpenMessageFlowFromNotification();
    host::Task<void> ShowVideoCallFromNoti();

    host::Ref<host::UIView> _refView;
    host::DisposableBag _compositeDisposable;
    SoundConfig _soundConfig;
    std::shared_ptr<const host::VideoClip> _videoClipCached;
};

} // namespace prankcall
