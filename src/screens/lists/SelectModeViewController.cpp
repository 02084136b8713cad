/*
 * Ties the home screen's work to its view: listeners added at the start run one routine when
 * showing begins and another when hiding begins. Picks and camera answers are received only
 * between those two moments. A released mode button fills the character list and swaps the views.
 * A pick marked as coming from the popup is stored and then leads to the chat, or to the call,
 * which may pause for the camera answer and resume from the stored pick.
 */
#include "src/screens/lists/SelectModeViewController.h"

#include "host/engine/GameObject.h"
#include "host/messaging/MessageBroker.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/CameraPermissionDeniedEvent.h"
#include "src/core/CameraPermissionGrantedEvent.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/core/UIViewExtensions.h"
#include "src/data/SettingController.h"
#include "src/screens/lists/PickFlow.h"
#include "src/screens/lists/SelectGunViewController.h"
#include "src/screens/shared/ClickToSoundItemEvent.h"
#include "src/ui/SimpleViewController.h"

#include <stdexcept>
#include <string>

namespace prankcall {

void SelectModeViewController::Start()
{
    // The listeners hold a reference to look up, not a bare pointer, so a view or button that
    // fires after this component is gone finds nothing and does no work.
    const host::Ref<SelectModeViewController> self(this);
    _refView = GetGameObject().GetComponent<host::UIView>();
    if (host::UIView* view = _refView.Get()) {
        view->onShowStarted.AddListener([self] {
            if (SelectModeViewController* live = self.Get()) {
                live->ActionOnShow();
            }
        });
        view->onHideStarted.AddListener([self] {
            if (SelectModeViewController* live = self.Get()) {
                live->ActionOnHide();
            }
        });
    }
    // On the finger's release, not on a full click.
    if (host::Button* call = fakeCallVideoButton.Get()) {
        call->onPointerUp.AddListener([self] {
            if (SelectModeViewController* live = self.Get()) {
                live->OnClick(SoundType::FAKECALLVIDEO);
            }
        });
    }
    if (host::Button* message = fakeMessageButton.Get()) {
        message->onPointerUp.AddListener([self] {
            if (SelectModeViewController* live = self.Get()) {
                live->OnClick(SoundType::FAKEMESSAGE);
            }
        });
    }
}

void SelectModeViewController::OnClick(SoundType type)
{
    host::UIView* home = _refView.Get();
    if (home == nullptr || !UIViewExtensions::IsViewVisible(*home)) {
        return;
    }
    const auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    // Init comes before Show because the list view reloads when its view starts to show and must
    // find the data of the new type by then.
    views->RequireController<SelectGunViewController>(GameConstants::SELECT_GUN_VIEW_NAME).Init(type);
    views->RequireView(GameConstants::SELECT_GUN_VIEW_NAME).Show();
    home->HideInstant();
    DLog::Log("Open Select Gun View: " + ToString(type));
}

void SelectModeViewController::ActionOnShow()
{
    ServiceLocator::Instance().Resolve<AdsHelper>()->ShowRectAds();
    // Each show starts with an empty bag, so the three subscriptions below are not piled onto
    // those of an earlier show, which would serve one pick twice.
    _compositeDisposable = host::DisposableBag {};
    host::MessageBroker& broker = host::MessageBroker::Default();
    broker.Receive<ClickToSoundItemEvent>([this](const ClickToSoundItemEvent& data) { OnClickToSound(data); })
        .AddTo(_compositeDisposable);
    broker
        .Receive<CameraPermissionGrantedEvent>(
            [this](const CameraPermissionGrantedEvent&) { OnCameraPermissionGranted(); })
        .AddTo(_compositeDisposable);
    broker
        .Receive<CameraPermissionDeniedEvent>(
            [this](const CameraPermissionDeniedEvent& record) { OnCameraPermissionDenied(record); })
        .AddTo(_compositeDisposable);
    GameSingleton& root = GameSingleton::Instance();
    root.EnableShowRandomMessage(true);
    root.ShowRandomMessage().Forget();
    // A pick from the popup is served while the home screen or a list shows;
    // one still marked now belongs to a flow that ended elsewhere.
    PickFlow::EndNotificationFlow();
    ShowTut();
}

void SelectModeViewController::ActionOnHide()
{
    // Dropped as soon as hiding starts: from then on a tile tapped in the character list does not
    // reach this handler as well.
    _compositeDisposable.Clear();
}

void SelectModeViewController::OnClickToSound(const ClickToSoundItemEvent& data)
{
    // A pick that arrives while another holds the lock is dropped before it can overwrite the
    // stored one.
    if (!PickFlow::TryLock()) {
        return;
    }
    // Stored before the flow starts, because the chat, the call and the permission answer all read
    // the member and not the event.
    _soundConfig = data.Config;
    if (GameSingleton::Instance().IsOpenFromNotification) {
        OpenNextScene(_soundConfig).Forget();
    }
}

// The pick is taken by value, so the coroutine owns its copy across a suspension. Every type other
// than FAKEMESSAGE takes the camera path.
host::Task<void> SelectModeViewController::OpenNextScene(SoundConfig soundConfig)
{
    if (soundConfig.type == SoundType::FAKEMESSAGE) {
        co_await OpenMessageFlowFromNotification();
        co_return;
    }
    IZelvoBridge* bridge = GameSingleton::Instance().NativeBridge();
    if (bridge == nullptr) {
        throw std::logic_error("the root object has no bridge for the home screen");
    }
    // Without the permission the flow ends here instead of waiting. The answer comes as an event,
    // and OnCameraPermissionGranted then starts the call from the stored pick.
    if (!bridge->IsCameraPermissionGranted()) {
        bridge->RequestCameraPermission();
        co_return;
    }
    if (GameSingleton::Instance().IsOpenFromNotification) {
        co_await ShowVideoCallFromNoti();
    }
}

host::Task<void> SelectModeViewController::OpenMessageFlowFromNotification()
{
    // Not a coroutine itself: it hands on the task of PickFlow, which gets a reference to this
    // component rather than a pointer.
    return PickFlow::ChatFromNotification(host::Ref<host::Component>(this), _soundConfig);
}

host::Task<void> SelectModeViewController::ShowVideoCallFromNoti()
{
    return PickFlow::CallFromNotification(
        host::Ref<host::Component>(this), _soundConfig, _videoClipCached, PickFlow::ClipPathLog::Silent);
}

void SelectModeViewController::OnCameraPermissionGranted()
{
    DLog::Log("CameraPermissionGrantedEvent");
    // A grant can also arrive when no popup pick is under way; the call opens only while the mark
    // still stands.
    if (GameSingleton::Instance().IsOpenFromNotification) {
        ShowVideoCallFromNoti().Forget();
    }
}

void SelectModeViewController::OnCameraPermissionDenied(const CameraPermissionDeniedEvent& record)
{
    // The popup mark is ended first, then the denial goes to the shared handling.
    PickFlow::EndNotificationFlow();
    PickFlow::OnCameraPermissionDenied(record);
}

void SelectModeViewController::ReleaseCachedVideoClip()
{
    PickFlow::ReleaseClip(_videoClipCached);
}

void SelectModeViewController::ShowTut()
{
    auto settings = ServiceLocator::Instance().Resolve<SettingController>();
    host::Image* hint = imageTut.Get();
    // The flag is read before it is set. On the first visit it is false, so the hint appears and
    // the flag turns true; on the next show it is true and the hint is hidden. The hint therefore
    // stays up until this runs again.
    if (settings->IsShowTutHome()) {
        if (hint != nullptr) {
            hint->GetGameObject().SetActive(false);
        }
        return;
    }
    if (hint != nullptr) {
        hint->GetGameObject().SetActive(true);
    }
    settings->SetIsShowTutHome(true);
}

} // namespace prankcall
