/*
 * Plays a fake video call from showing to hang-up. Init records the character and counts the call;
 * showing the view then starts the camera preview, the call timer and, one frame later, the clip.
 * The call ends through VideoFinish, reached from the hang-up button or the end of the clip, which
 * opens the call-ended screen and hides this one. OnHideFinished stops what the show started. The
 * _setTime flag is true between show and hide and keeps the delayed camera start and the timer
 * from running on a hidden screen.
 */
#include "src/screens/call/GunViewController.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "host/media/RenderTexture.h"
#include "host/media/VideoPlayer.h"
#include "host/media/WebCam.h"
#include "host/messaging/IMessageHub.h"
#include "host/schedule/Scheduler.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/Toggle.h"
#include "host/ui/UIView.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/core/TimingHelper.h"
#include "src/core/UseGunEvent.h"
#include "src/core/Utilities.h"
#include "src/data/AnalyticDataController.h"
#include "src/screens/call/CallEndedViewController.h"
#include "src/screens/call/CallScreenServices.h"
#include "src/ui/PositionBaseOnBannerType.h"
#include "src/ui/SimpleViewController.h"

#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

AnalyticDataController& Counters()
{
    return *ServiceLocator::Instance().Resolve<AnalyticDataController>();
}

AnalyticHelper& Analytics()
{
    return *ServiceLocator::Instance().Resolve<AnalyticHelper>();
}

} // namespace

GunViewController::GunViewController() = default;
GunViewController::~GunViewController() = default;

void GunViewController::Awake()
{
    // The view sits on this object: its events go with this component.
    _viewRef = host::Ref<host::UIView>(GetGameObject().GetComponent<host::UIView>());
    if (host::UIView* view = _viewRef.Get()) {
        view->onShowStarted.AddListener([this] { OnShowStarted(); });
        view->onHideFinished.AddListener([this] { OnHideFinished(); });
        // Wired only when there is a view, since VideoFinish does nothing without one.
        if (host::Button* hangUp = backButton.Get()) {
            hangUp->onPointerUp.AddListener([this] { VideoFinish(nullptr); });
        }
    }
    if (host::VideoPlayer* player = myVideoPlayer.Get()) {
        player->loopPointReached.AddListener([this](host::VideoPlayer& ended) { VideoFinish(&ended); });
        player->prepareCompleted.AddListener([this](host::VideoPlayer& prepared) { VideoPlayerPrepared(prepared); });
    }
}

void GunViewController::OnEnable()
{
    if (host::Toggle* toggle = showCamToggle.Get()) {
        toggle->SetIsOn(true);
    }
}

void GunViewController::OnDisable()
{
    host::Application::SetTargetFrameRate(HiddenFrameRate);
}

// The timer runs on the default scheduler, not on this component, so it has to be killed by hand.
void GunViewController::OnDestroy()
{
    host::Scheduler::Default().Kill(_timeCounterHandle);
}

// The use is reported and published for every type, but only a video call goes on to the call
// counters.
void GunViewController::Init(SoundConfig soundConfig)
{
    _soundConfig = std::move(soundConfig);
    const std::string id = std::to_string(_soundConfig.id);
    Analytics().UseGunEvent(id);
    UseGunEvent used { host::Ref<host::Object>(this) };
    used.FakeType = _soundConfig.type;
    used.fakeId = _soundConfig.id;
    ServiceLocator::Instance().Resolve<host::IMessageHub>()->PublishAsync(used);
    if (_soundConfig.type != SoundType::FAKECALLVIDEO) {
        return;
    }
    AnalyticDataController& counters = Counters();
    // Saved first and then read back for the report: a stored count of 4 becomes 5, and 5 is what
    // is reported.
    counters.SetCountCall(counters.CountCall() + 1);
    Analytics().CountCallEvent(counters.CountCall());
    counters.OnShowCallingView(_soundConfig.id);
    Analytics().CountCallingCharacterEvent(_soundConfig.id, counters.GetCharacterCallCount(_soundConfig.id));
}

// Call this after the previous hide has finished, because OnHideFinished sets the player's clip to
// null and would drop one set earlier.
void GunViewController::SetVideoClip(std::shared_ptr<const host::VideoClip> clip)
{
    if (host::VideoPlayer* player = myVideoPlayer.Get()) {
        player->SetClip(std::move(clip));
    }
}

void GunViewController::OnShowStarted()
{
    AnalyticDataController& counters = Counters();
    // Passes only until the flag is saved, so interstitials are enabled here at the first call
    // screen and not again at later ones.
    if (!counters.IsPassFirstGameplay()) {
        counters.SetIsPassFirstGameplay(true);
        GameSingleton::RequireBridge(call_screens::BridgeUser).EnableAdsInter();
    }
    // Both flags are set before the camera and the timer start: the timer's loop would end at once
    // if _setTime were still false, and VideoFinish would ignore the new call if _callEnded were
    // still true.
    _callEnded = false;
    _setTime = true;
    ShowCamPreview().Forget();
    CountDownTimer(text.Get());
    ActionOnShow();
    host::Application::SetTargetFrameRate(ShowingFrameRate);
}

void GunViewController::ActionOnShow()
{
    GameSingleton& root = GameSingleton::Instance();
    ServiceLocator::Instance().Resolve<SimpleViewController>()->StopRandomMessage();
    root.IsOpenFromNotification = false;
    GameSingleton::RequireBridge(call_screens::BridgeUser).HideBanner();
    const auto ads = ServiceLocator::Instance().Resolve<AdsHelper>();
    ads->ShowBanner(GameConstants::CALLING_VIEW_ID);
    if (PositionBaseOnBannerType* bottom = bottomView.Get()) {
        bottom->SetTypeAndRefreshPosition(ads->GetBannerType(GameConstants::CALLING_VIEW_ID));
    }
    // The handle covers a component that is destroyed before the next frame comes.
    TimingHelper::WaitNextFrameThenInvoke([self = host::Ref<GunViewController>(this)] {
        if (GunViewController* live = self.Get()) {
            live->StartClip();
        }
    });
}

void GunViewController::StartClip()
{
    host::VideoPlayer* player = myVideoPlayer.Get();
    if (_soundConfig.type != SoundType::FAKECALLVIDEO || player == nullptr || !player->Clip()) {
        return;
    }
    // A clip that is not ready is only prepared here; prepareCompleted then leads to
    // VideoPlayerPrepared, which plays it.
    if (player->IsPrepared()) {
        player->Play();
    } else {
        player->Prepare();
    }
}

void GunViewController::VideoPlayerPrepared(host::VideoPlayer& player)
{
    player.Play();
}

host::Task<void> GunViewController::ShowCamPreview()
{
    // Checked after the delay before any member is read, as the component may have been destroyed
    // in the meantime.
    const host::Ref<GunViewController> self(this);
    co_await host::Delay(CameraStartDelay);
    // A screen that has hidden in the meantime starts no camera: nothing
    // would stop it again.
    if (!self || !_setTime) {
        co_return;
    }
    try {
        // The capture is set up once and reused by later shows, which only make the preview
        // visible and play it again.
        if (!_cameraInit) {
            InitCamPreview();
        }
        if (host::RawImage* preview = _rawImage.Get(); preview != nullptr && !preview->GetGameObject().ActiveSelf()) {
            preview->GetGameObject().SetActive(true);
        }
        if (_backCamTexture) {
            _backCamTexture->Play();
        }
    } catch (const std::exception&) {
        // A camera that cannot start leaves the preview empty.
    }
}

// Looks for a front camera and attaches its capture to the preview. With no camera at all the
// toggle is hidden as well, as there is nothing to switch.
void GunViewController::InitCamPreview()
{
    try {
        const auto& devices = host::CameraDevices::Devices();
        if (devices.empty()) {
            if (host::Toggle* toggle = showCamToggle.Get()) {
                toggle->GetGameObject().SetActive(false);
            }
            return;
        }
        for (const host::CameraDevice& device : devices) {
            // The first front-facing device is taken, so that is the camera _backCamTexture holds.
            if (device.isFrontFacing) {
                _backCamTexture
                    = std::make_unique<host::WebCamTexture>(device.name, CameraWidth, CameraHeight, CameraFps);
                _backCamTexture->deviceName = device.name;
                break;
            }
        }
        // Without a front camera _cameraInit stays false, so the next show goes through the
        // devices again.
        if (!_backCamTexture) {
            return;
        }
        if (host::RawImage* preview = _rawImage.Get()) {
            preview->texture = _backCamTexture->Key();
        }
        // Later shows reuse the capture attached here.
        _cameraInit = true;
    } catch (const std::exception&) {
        // As at the start: no preview.
    }
}

// Hides the preview and stops the capture but keeps the texture object, which the next
// ShowCamPreview plays again.
void GunViewController::HideCamPreview()
{
    if (host::RawImage* preview = _rawImage.Get(); preview != nullptr && preview->GetGameObject().ActiveSelf()) {
        preview->GetGameObject().SetActive(false);
    }
    try {
        if (_backCamTexture && _backCamTexture->IsPlaying()) {
            _backCamTexture->Stop();
        }
    } catch (const std::exception&) {
        // Nothing to undo.
    }
}

void GunViewController::ShowCam(bool check)
{
    if (host::Toggle* toggle = showCamToggle.Get()) {
        toggle->SetIsOn(check);
    }
}

void GunViewController::ShowRawImage()
{
    if (host::RawImage* preview = _rawImage.Get()) {
        preview->GetGameObject().SetActive(false);
    }
}

// Counts up from zero. The earlier routine is killed first, so that two timers never write to the
// label in turn.
void GunViewController::CountDownTimer(host::Text* label)
{
    Utilities::DisplayTime(label, 0);
    host::Scheduler::Default().Kill(_timeCounterHandle);
    _timeCounterHandle = host::Scheduler::Default().RunRoutine(ShowCountDownTimer(host::Ref<host::Text>(label), 0));
}

host::Routine GunViewController::ShowCountDownTimer(host::Ref<host::Text> label, float time)
{
    // Killed when the screen has hidden and when this component goes; the
    // handle check is a second guard.
    const host::Ref<GunViewController> self(this);
    while (self && _setTime) {
        const host::VideoPlayer* player = myVideoPlayer.Get();
        // While the clip is missing or still being prepared, the loop looks again each frame and
        // time stands still, so loading is not counted as call time.
        if (player == nullptr || !player->Clip() || !player->IsPrepared()) {
            co_await host::WaitForOneFrame {};
            continue;
        }
        // Tested before each step, so the label can pass the clip's length once: with a 12.5
        // second clip, the first time above 12.5 is still displayed and then the routine ends.
        if (player->Length() < time) {
            co_return;
        }
        co_await host::WaitForSeconds { TimerStep };
        // The component may have gone during the wait, and the loop's own check comes too late for
        // the lines below.
        if (!self) {
            co_return;
        }
        time += static_cast<float>(TimerStep);
        Utilities::DisplayTime(label.Get(), time);
    }
}

// Ends the call for both the hang-up button and the clip's end, so the player argument is not
// needed. A view that is hidden or hiding has no call left to end.
void GunViewController::VideoFinish(host::VideoPlayer* /*player*/)
{
    host::UIView* view = _viewRef.Get();
    if (_callEnded || view == nullptr || view->IsHidden() || view->IsHiding()) {
        return;
    }
    // Set before the end screen opens, so that a hang-up close to the clip's end cannot open it
    // twice or count the call twice.
    _callEnded = true;
    // The call is over whatever follows it: without the call-ended screen
    // this one still goes and the call still counts.
    try {
        OpenCallEnded();
    } catch (const MissingViewError& error) {
        host::Log::Error(std::string("the call ended without its end screen: ") + error.what());
    }
    view->HideInstant();
    AnalyticDataController& counters = Counters();
    counters.SetCompletedLevel(counters.CompletedLevel() + 1);
    Analytics().CompletedLevel(counters.CompletedLevel());
}

void GunViewController::OpenCallEnded() const
{
    const auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    // View and controller are both looked up before Show, so if either is missing the exception
    // comes while nothing has been shown yet.
    host::UIView& endedView = views->RequireView(GameConstants::CALL_ENDED_VIEW_NAME);
    auto& ended = views->RequireController<CallEndedViewController>(GameConstants::CALL_ENDED_VIEW_NAME);
    endedView.Show();
    ended.Init(_soundConfig);
}

// Undoes what the show started, once the hide has finished, so the picture stays until the screen
// is out of sight.
void GunViewController::OnHideFinished()
{
    if (host::VideoPlayer* player = myVideoPlayer.Get()) {
        if (player->IsPlaying()) {
            player->Stop();
        }
        // With no clip set, StartClip returns early and a timer would wait, so the next call needs
        // a new SetVideoClip.
        player->SetClip(nullptr);
    }
    HideCamPreview();
    ClearOutRenderTexture(newRenderTexture.Get());
    // Also stops a ShowCamPreview that is still in its delay from starting the camera.
    _setTime = false;
    host::Scheduler::Default().Kill(_timeCounterHandle);
}

// Clears colour and depth to transparent, so the last frame of this call does not show at the
// start of the next. The active target is global state, so the earlier one is put back afterwards.
void GunViewController::ClearOutRenderTexture(host::RenderTexture* texture)
{
    host::RenderTexture* previous = host::RenderTexture::Active();
    host::RenderTexture::SetActive(texture);
    host::RenderTexture::ClearActive(true, true, host::Color { 0, 0, 0, 0 });
    host::RenderTexture::SetActive(previous);
}

} // namespace prankcall
