/*
 * Runs the character list: it fills the rows for one type, dresses the screen in the normal or
 * seasonal look, and turns a pick into a chat or a call. A pick is stored in _soundConfig, which
 * the later steps read, because a video or a camera question may lie between the tap and the
 * opening. Subscriptions for picks and camera answers last while the view is shown, the one for
 * unlocks while the component is enabled. Steps that resume after a wait check that the controller
 * still exists.
 */
#include "src/screens/lists/SelectGunViewController.h"

#include "host/engine/Device.h"
#include "host/engine/Engine.h"
#include "host/listview/ListView.h"
#include "host/messaging/IMessageHub.h"
#include "host/messaging/MessageBroker.h"
#include "host/messaging/Observable.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/AnalyticHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/core/CameraPermissionDeniedEvent.h"
#include "src/core/CameraPermissionGrantedEvent.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/IntegerList.h"
#include "src/core/ServiceLocator.h"
#include "src/data/GunDataController.h"
#include "src/data/UnlockGunEvent.h"
#include "src/screens/call/CallScreenServices.h"
#include "src/screens/call/InComingController.h"
#include "src/screens/chat/MessageViewController.h"
#include "src/screens/lists/PickFlow.h"
#include "src/screens/lists/SoundCellView.h"
#include "src/screens/shared/ClickToCharaterItemEvent.h"
#include "src/screens/shared/ClickToSoundItemEvent.h"
#include "src/ui/SimpleViewController.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

constexpr int LIST_FRAME_RATE = 60;
constexpr float INCOMING_DELAY = 0.5F;

// The layout that differs between the two looks. SetUpUi assigns these values outright, so
// changing looks repeatedly does not add up.
struct Look {
    host::TextAlignment titleAlignment;
    host::Color titleColor;
    float titleY;
    float listY;
    float listHeight;
};

constexpr Look NORMAL_LOOK { host::TextAlignment::MiddleLeft, { 1.0F, 1.0F, 1.0F, 1.0F }, -90.0F, -150.0F, 1135.0F };
// Against the normal look the title's y is 90 less, the list's y is 110 less and the list is 105
// shorter.
constexpr Look SEASONAL_LOOK { host::TextAlignment::MiddleCenter, { 1.0F, 235.0F / 255.0F, 4.0F / 255.0F, 1.0F },
    -180.0F, -260.0F, 1030.0F };

constexpr std::string_view BridgeUser = "the character list";

// The button's picture for the look; an editor entry that is missing leaves it.
void SetButtonPicture(
    const host::Ref<host::Button>& button, const std::vector<SpritesUi>& sprites, std::size_t entry, bool isOld)
{
    host::Button* live = button.Get();
    host::Image* image = live != nullptr ? live->GetGameObject().GetComponent<host::Image>() : nullptr;
    // With a single entry in the list, entry 0 is applied to the back button and the settings
    // button, entry 1, keeps its picture.
    if (image == nullptr || entry >= sprites.size()) {
        return;
    }
    image->SetSprite(isOld ? sprites[entry].spriteOld : sprites[entry].spriteNew);
}

void SetNativeSize(const host::Ref<host::Button>& button)
{
    if (host::Button* live = button.Get()) {
        if (auto* image = live->GetGameObject().GetComponent<host::Image>()) {
            image->SetNativeSize();
        }
    }
}

} // namespace

// The static empty list lets a reference be returned before the first Init. The reference is into
// _data otherwise, so it should not be kept across an Init, which replaces the contents.
const std::vector<SoundConfig>& SelectGunViewController::Data() const
{
    static const std::vector<SoundConfig> none;
    return _data ? *_data : none;
}

void SelectGunViewController::Init(SoundType type)
{
    // The look and title are set first, so they change even when the catalogue has no list for the
    // type.
    ShowUi(type);
    if (_data) {
        _data->clear();
    }
    // From here _data holds an empty list, so the early return below shows no rows instead of
    // those of the previous type.
    _data.emplace();
    const auto list = ServiceLocator::Instance().Resolve<GunDataController>()->GetSoundByType(type);
    if (!list) {
        return;
    }
    // Entries are marked and skipped, not erased, because erasing one would shift the positions
    // after it. With positions 1 and 3 marked in a list of five, entries 0, 2 and 4 are copied in
    // their order.
    std::vector<bool> hidden(list->size(), false);
    // Only these two types have a remote hide list; other types are copied whole.
    if (type == SoundType::FAKECALLVIDEO || type == SoundType::FAKEMESSAGE) {
        const bool call = type == SoundType::FAKECALLVIDEO;
        const std::string_view key
            = call ? RemoteConfigKeys::HIDE_CONTENT_LIST_CALL : RemoteConfigKeys::HIDE_CONTENT_LIST_MESSAGE;
        const std::string text = GameSingleton::RequireBridge(BridgeUser).GetRemoteConfigStringValue(std::string(key));
        // Positions count in the catalogue list, so one given twice hides its entry once.
        for (const std::size_t position :
            IntegerList::Positions(text, list->size(), key, call ? "video-call list" : "chat list")) {
            hidden[position] = true;
        }
    }
    _data->reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (!hidden[i]) {
            _data->push_back((*list)[i]);
        }
    }
}

void SelectGunViewController::ShowUi(SoundType type)
{
    // The switch is read again on each call, so a changed value takes effect at the next Init.
    const bool seasonal = GameSingleton::RequireBridge(BridgeUser)
                              .GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::CHRISTMAS_SHOW_UI));
    if (host::GameObject* cover = coverGradientBg.Get()) {
        cover->SetActive(!seasonal);
    }
    SetUpUi(!seasonal);
    if (host::Text* title = titleLocalize.Get()) {
        // The seasonal look has titles of its own: the suffix goes after the type's text, so each
        // type needs a term with and without "_christmas".
        title->SetTerm("key_" + ToString(type) + (seasonal ? "_christmas" : ""));
    }
}

void SelectGunViewController::SetUpUi(bool isOld)
{
    const Look& look = isOld ? NORMAL_LOOK : SEASONAL_LOOK;
    SetButtonPicture(backButton, spritesUis, 0, isOld);
    SetButtonPicture(settingButton, spritesUis, 1, isOld);
    if (host::Text* title = titleLocalize.Get()) {
        title->alignment = look.titleAlignment;
        title->color = look.titleColor;
        title->GetGameObject().Rect().anchoredPosition.y = look.titleY;
    }
    if (host::ListView* list = scroller.Get()) {
        host::RectTransform& rect = list->GetGameObject().Rect();
        rect.anchoredPosition.y = look.listY;
        rect.sizeDelta.y = look.listHeight;
    }
    // Runs after the pictures are set, so that the buttons take the size of the new ones.
    SetNativeSize(backButton);
    SetNativeSize(settingButton);
    if (host::GameObject* decor = decorTitle.Get()) {
        if (auto* image = decor->GetComponent<host::Image>()) {
            // Only the image is switched; the decoration object itself stays as active as it was.
            image->SetEnabled(!isOld);
        }
    }
}

int SelectGunViewController::GetNumberOfCells(host::ListView& /*listView*/)
{
    if (!_data) {
        return 0;
    }
    const auto count = static_cast<int>(_data->size());
    // Rounds up so that a part-filled last row is counted: 7 entries at 3 to a row give (7 + 2) /
    // 3 = 3 rows. The row length must not be 0, as it is the divisor.
    return (count + _numberCellPerRow - 1) / _numberCellPerRow;
}

float SelectGunViewController::GetCellViewSize(host::ListView& /*listView*/, int /*dataIndex*/)
{
    return CELL_HEIGHT;
}

host::ListViewCell& SelectGunViewController::GetCellView(host::ListView& listView, int dataIndex, int /*cellIndex*/)
{
    if (!cellPrefab) {
        throw std::logic_error("the character list has no row template");
    }
    auto& row = listView.GetCellView<SoundCellView>(*cellPrefab);
    // Index of the row's first entry: at 3 to a row, row 2 starts at 6 and is named "Cell 6 to 8".
    // The name is not cut to the list's end, so it can run past the last entry.
    const int first = dataIndex * _numberCellPerRow;
    row.GetGameObject().SetName(
        "Cell " + std::to_string(first) + " to " + std::to_string(first + _numberCellPerRow - 1));
    row.SetData(first, Data());
    return row;
}

void SelectGunViewController::Start()
{
    if (host::ListView* list = scroller.Get()) {
        list->SetDelegate(this);
    }
    // The listeners hold this reference instead of the bare pointer, so an event that comes after
    // the controller is gone does nothing.
    const host::Ref<SelectGunViewController> self(this);
    _viewRef = GetGameObject().GetComponent<host::UIView>();
    if (host::UIView* view = _viewRef.Get()) {
        view->onShowStarted.AddListener([self] {
            if (SelectGunViewController* live = self.Get()) {
                // The subscriptions are in place before the reload, so the tiles it builds already
                // have a listener for their clicks.
                live->ActionOnShow();
                if (host::ListView* list = live->scroller.Get()) {
                    list->ReloadData(0);
                }
            }
        });
        view->onHideStarted.AddListener([self] {
            if (SelectGunViewController* live = self.Get()) {
                live->ActionOnHide();
            }
        });
    }
    if (host::Button* back = backButton.Get()) {
        back->onPointerUp.AddListener([self] {
            if (SelectGunViewController* live = self.Get()) {
                live->OnClickBackButton();
            }
        });
    }
}

// Kept apart from the subscriptions made on show: an unlock refreshes the tiles even while the
// view is hidden, as long as the component is enabled.
void SelectGunViewController::OnEnable()
{
    host::MessageBroker::Default()
        .Receive<UnlockGunEvent>([this](const UnlockGunEvent& /*record*/) { OnGunUnlocked(); })
        .AddTo(_compositeDisposable);
}

void SelectGunViewController::OnDisable()
{
    // Disabling drops both groups, because the component can be disabled without its view
    // reporting a hide. This also cancels a tile refresh still waiting for its frame.
    _compositeDisposable.Clear();
    _disposable.Clear();
}

void SelectGunViewController::ActionOnShow()
{
    GameSingleton& root = GameSingleton::Instance();
    root.EnableShowRandomMessage(true);
    root.ShowRandomMessage().Forget();
    // A pick from the popup is served while a list or the home screen shows;
    // one still marked now belongs to a flow that ended elsewhere.
    PickFlow::EndNotificationFlow();
    host::MessageBroker& broker = host::MessageBroker::Default();
    broker.Receive<ClickToSoundItemEvent>([this](const ClickToSoundItemEvent& record) { OnClickToSound(record); })
        .AddTo(_disposable);
    broker
        .Receive<CameraPermissionGrantedEvent>(
            [this](const CameraPermissionGrantedEvent&) { OnCameraPermissionGranted(); })
        .AddTo(_disposable);
    broker
        .Receive<CameraPermissionDeniedEvent>(
            [this](const CameraPermissionDeniedEvent& record) { OnCameraPermissionDenied(record); })
        .AddTo(_disposable);
    _subscriptionTokens.clear();
    // This record only stores the character; opening a screen is left to the sound item's click.
    _subscriptionTokens.push_back(
        ServiceLocator::Instance().Resolve<host::IMessageHub>()->Subscribe<ClickToCharaterItemEvent>(
            [this](const ClickToCharaterItemEvent& record) { _soundConfig = record.SoundConfig; }));
    host::Application::SetTargetFrameRate(LIST_FRAME_RATE);
    ServiceLocator::Instance().Resolve<AdsHelper>()->ShowRectAds();
}

// Ends the pick and camera subscriptions, so a hidden list does not answer clicks or permission
// results meant for another screen. The unlock subscription stays.
void SelectGunViewController::ActionOnHide()
{
    _subscriptionTokens.clear();
    _disposable.Clear();
}

// A pick goes one of three ways once the lock is taken: from the popup it opens at once, an
// unlocked character opens with an optional interstitial, and a locked one has to earn its reward
// first.
void SelectGunViewController::OnClickToSound(const ClickToSoundItemEvent& record)
{
    if (!PickFlow::TryLock()) {
        return;
    }
    // Stored before anything opens, because the chat and call flows and the camera answer read the
    // field, not the record. A tap refused by the lock leaves the earlier pick in place.
    _soundConfig = record.Config;
    if (GameSingleton::Instance().IsOpenFromNotification) {
        OpenNextScene(_soundConfig, true).Forget();
        return;
    }
    auto ads = ServiceLocator::Instance().Resolve<AdsHelper>();
    const bool unlocked
        = ServiceLocator::Instance().Resolve<GunDataController>()->IsGunUnlocked(_soundConfig.type, _soundConfig.id);
    if (unlocked || GameConstants::ADS_OFF) {
        // The opening starts before the interstitial is asked for and does not wait for it.
        OpenNextScene(_soundConfig, false).Forget();
        if (GameSingleton::RequireBridge(BridgeUser)
                .GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::SHOW_INTER_SELECT_CHARACTER_TO_INCOMING))) {
            ads->ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);
        }
        return;
    }
    // The code leaves the type out, as the native side knows it.
    const host::Ref<SelectGunViewController> self(this);
    // The id is an offset on the base code, so id 7 asks under the base plus 7.
    ads->ShowVideoAds(GameConstants::UNLOCK_GUN_ADS_REQUEST_CODE + _soundConfig.id, [self] {
        SelectGunViewController* live = self.Get();
        if (live == nullptr) {
            return;
        }
        // The pick current when the reward arrives.
        const SoundConfig pick = live->_soundConfig;
        // The unlock is recorded before the screen opens, so it stands even if the opening stops,
        // for example at the camera question.
        ServiceLocator::Instance().Resolve<GunDataController>()->OnUnlockNewGun(pick.type, pick.id);
        ServiceLocator::Instance().Resolve<AnalyticHelper>()->UnlockGunEvent(std::to_string(pick.id));
        live->OpenNextScene(pick, true).Forget();
    });
}

// Chooses the flow by type and by whether the pick came from the popup. The argument supplies the
// type; the flows themselves take the character from _soundConfig, so the two must match on entry.
host::Task<void> SelectGunViewController::OpenNextScene(SoundConfig soundConfig, bool isUnlock)
{
    // Read once, before any wait, so that a later change of the mark cannot switch flows halfway.
    const bool fromNotification = GameSingleton::Instance().IsOpenFromNotification;
    if (soundConfig.type == SoundType::FAKEMESSAGE) {
        if (fromNotification) {
            co_await OpenMessageFlowFromNotification();
        } else {
            OpenMessageFlow(isUnlock);
        }
        co_return;
    }
    // Every other type is a call, the ad tiles that open one included.
    IZelvoBridge& bridge = GameSingleton::RequireBridge(BridgeUser);
    if (!bridge.IsCameraPermissionGranted()) {
        // The answer comes back later as a broker record.
        bridge.RequestCameraPermission();
        // The flow ends here instead of waiting. When the permission is granted,
        // OnCameraPermissionGranted starts the call from the stored pick.
        co_return;
    }
    if (fromNotification) {
        const host::Ref<SelectGunViewController> self(this);
        co_await ShowVideoCallFromNoti();
        // The controller may have gone while the flow ran; the acceptance is logged only if it has
        // not.
        if (self) {
            DLog::Log("Accept Call IsOpenFromNotification");
        }
    } else {
        co_await OpenIncomingCallLoadingFlow(isUnlock);
    }
}

void SelectGunViewController::OnCameraPermissionGranted()
{
    DLog::Log("CameraPermissionGrantedEvent");
    if (GameSingleton::Instance().IsOpenFromNotification) {
        ShowVideoCallFromNoti().Forget();
    } else {
        OpenIncomingCallLoadingFlow(true).Forget();
    }
}

void SelectGunViewController::OnCameraPermissionDenied(const CameraPermissionDeniedEvent& record)
{
    // The mark is cleared first, since the shared handler returns early when no alert is wanted
    // and would otherwise leave it set.
    PickFlow::EndNotificationFlow();
    PickFlow::OnCameraPermissionDenied(record);
}

void SelectGunViewController::OpenMessageFlow(bool isUnlockSound)
{
    // The view may have been left since the pick, for instance during a video; the chat must not
    // then open over another screen.
    if (!ValidateCurrentView()) {
        return;
    }
    DLog::Log("openGunViewButton PointerUp", host::Color { 1, 0, 1, 1 });
    const auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    // Init takes the opposite of the flag: a character just unlocked passes false, one already
    // unlocked passes true.
    views->RequireController<MessageViewController>(GameConstants::MESSAGE_VIEW_NAME)
        .Init(_soundConfig, !isUnlockSound);
    views->RequireView(GameConstants::MESSAGE_VIEW_NAME).Show();
    if (host::UIView* view = _viewRef.Get()) {
        view->HideInstant();
    }
}

host::Task<void> SelectGunViewController::OpenMessageFlowFromNotification()
{
    // The field itself is handed over, not a copy. The reference holds only while this controller
    // lives, which is why it goes along as the owner to be checked.
    return PickFlow::ChatFromNotification(host::Ref<host::Component>(this), _soundConfig);
}

// Sets up the ringing screen behind the small loading popup, then swaps it for the list. A failed
// set-up leaves the list showing.
host::Task<void> SelectGunViewController::OpenIncomingCallLoadingFlow(bool isUnlockSound)
{
    if (!ValidateCurrentView()) {
        co_return;
    }
    const host::Ref<SelectGunViewController> self(this);
    auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    // Fetched before the small loading popup goes up, which ignores the back
    // key: a missing screen must not leave it there.
    auto& controller = views->RequireController<InComingController>(GameConstants::IN_COMING_VIEW_NAME);
    // Held as a weak reference, because the view could be destroyed during the waits below.
    const host::Ref<host::UIView> incomingView(&views->RequireView(GameConstants::IN_COMING_VIEW_NAME));
    views->ShowMiniLoading();
    bool ready = true;
    try {
        co_await controller.Init(_soundConfig, !isUnlockSound);
    } catch (const std::exception& error) {
        host::Log::Warning(std::string("the incoming call could not be set up: ") + error.what());
        // The failure is noted instead of returned, so that the code below still takes the loading
        // popup down.
        ready = false;
    }
    co_await host::Delay(INCOMING_DELAY);
    // Comes before _viewRef is touched, since the members are gone with the controller.
    if (!self) {
        co_return;
    }
    views->HideMiniLoading();
    if (!ready || !incomingView) {
        // The small loading popup ignores the back key: it must not stay up.
        DLog::Log("Cant load video");
        co_return;
    }
    if (host::UIView* view = _viewRef.Get()) {
        view->HideInstant();
    }
    incomingView->Show();
    // The registry's current view is still this list: it is the one to return to.
    views->_lastViewToBackFromCall = host::Ref<host::UIView>(views->HideCurrentView(true));
}

host::Task<void> SelectGunViewController::ShowVideoCallFromNoti()
{
    // The clip is loaded into _videoClipCached, where it stays after the call opens, until
    // ReleaseCachedVideoClip or the next such flow releases it.
    return PickFlow::CallFromNotification(
        host::Ref<host::Component>(this), _soundConfig, _videoClipCached, PickFlow::ClipPathLog::Written);
}

bool SelectGunViewController::ValidateCurrentView()
{
    host::UIView* view = _viewRef.Get();
    // A missing view counts as hidden, so callers stop in that case too. A view that is still on
    // its way in passes, one on its way out does not.
    const host::VisibilityState state = view != nullptr ? view->State() : host::VisibilityState::Hidden;
    DLog::Log("Hide selectGunView " + std::string(host::ToString(state)), host::Color { 1, 0, 1, 1 });
    return state != host::VisibilityState::Hidden && state != host::VisibilityState::Hiding;
}

void SelectGunViewController::ReleaseCachedVideoClip()
{
    PickFlow::ReleaseClip(_videoClipCached);
}

void SelectGunViewController::OnGunUnlocked()
{
    // One frame later, so that the unlock set the tiles read is the new one.
    const host::Ref<SelectGunViewController> self(this);
    host::TimerFrame()
        .Subscribe([self](const host::Unit&) {
            if (SelectGunViewController* live = self.Get()) {
                if (host::ListView* list = live->scroller.Get()) {
                    // Rebuilds the rows from the entries already in _data; the catalogue and the
                    // hide list are not read again.
                    list->ReloadData(0);
                }
            }
        })
        .AddTo(_compositeDisposable);
}

// The on-screen back button. The home screen is shown before the list is hidden, and the
// interstitial, if its remote switch is on, is asked for only after both.
void SelectGunViewController::OnClickBackButton()
{
    ServiceLocator::Instance()
        .Resolve<SimpleViewController>()
        ->RequireView(GameConstants::SELECT_MODE_VIEW_NAME)
        .Show();
    if (host::UIView* view = _viewRef.Get()) {
        view->HideInstant();
    }
    if (GameSingleton::RequireBridge(BridgeUser)
            .GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::SELECT_MESSAGE_TO_HOME))) {
        ServiceLocator::Instance().Resolve<AdsHelper>()->ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);
    }
}

} // namespace prankcall
