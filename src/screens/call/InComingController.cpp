#include "src/screens/call/InComingController.h"

#include "host/engine/GameObject.h"
#include "host/media/SoundManager.h"
#include "host/schedule/Scheduler.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UIView.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/core/AssetLoader.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/data/SettingController.h"
#include "src/screens/call/CallEndedViewController.h"
#include "src/screens/call/CallScreenServices.h"
#include "src/screens/call/GunViewController.h"
#include "src/ui/PositionBaseOnBannerType.h"
#include "src/ui/SimpleViewController.h"

#include <string>

namespace prankcall {

namespace {

constexpr double PulseInterval = 2.5;
constexpr int64_t VibrationMs = 1000;
constexpr float TopWithFreeRect = -455.0F;
constexpr float TopWithoutFreeRect = -645.0F;
constexpr int32_t FreeRectOffset = 50;

SimpleViewController& Views()
{
    return *ServiceLocator::Instance().Resolve<SimpleViewController>();
}

void DressButton(host::Button* button, const std::optional<host::Sprite>& picture)
{
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->GetGameObject().GetComponent<host::Image>()) {
        image->SetSprite(picture);
    }
}

} // namespace

void InComingController::Awake()
{
    _isPlayingSound = false;
    if (auto* answer = openGunViewButton.Get()) {
        answer->onClick.AddListener([this] { OnClickAnswer(); });
    }
    if (auto* decline = declineButton.Get()) {
        decline->onClick.AddListener([this] { Decline(); });
    }
    // The view sits on this object: its events go with this component.
    _viewRef = host::Ref<host::UIView>(GetGameObject().GetComponent<host::UIView>());
    if (host::UIView* view = _viewRef.Get()) {
        view->onShowStarted.AddListener([this] { OnShowStarted(); });
        view->onShowFinished.AddListener([this] { OnShowFinished(); });
        view->onHideStarted.AddListener([this] { OnHideStarted(); });
    }
}

void InComingController::OnDisable()
{
    _isPlayingSound = false;
}

void InComingController::OnDestroy()
{
    StopPulses();
}

host::Task<void> InComingController::Init(SoundConfig soundConfig, bool isShowInterOnVisible)
{
    const host::Ref<InComingController> self(this);
    _isShowInterOnVisible = isShowInterOnVisible;
    _soundConfig = std::move(soundConfig);
    SetVisual(_soundConfig);
    if (host::Text* name = characterName.Get()) {
        name->SetTerm(call_screens::NameTermOf(_soundConfig));
    }
    co_await SetBlurBg();
    if (!self) {
        co_return;
    }
    co_await LoadVideoClip();
    if (!self) {
        co_return;
    }
    SetUpUi();
}

void InComingController::SetVisual(const SoundConfig& soundConfig)
{
    if (host::Image* avatar = soundVisual.Get()) {
        avatar->SetSprite(call_screens::AvatarOf(soundConfig));
    }
}

host::Task<void> InComingController::SetBlurBg()
{
    const host::Ref<InComingController> self(this);
    const bool avatarType = call_screens::RemoteBool(RemoteConfigKeys::AVATAR_TYPE);
    if (host::Image* background = imageBG.Get()) {
        background->SetSprite(std::nullopt);
    }
    const auto loader = ServiceLocator::Instance().Resolve<AssetLoader>();
    const auto picture
        = co_await loader->LoadSprite(call_screens::BackgroundKeyOf(_soundConfig, avatarType), AssetTag::GameplayScene);
    if (!self || !picture) {
        co_return;
    }
    if (host::Image* background = imageBG.Get()) {
        background->SetSprite(*picture);
    }
}

host::Task<void> InComingController::LoadVideoClip()
{
    const host::Ref<InComingController> self(this);
    const auto loader = ServiceLocator::Instance().Resolve<AssetLoader>();
    auto clip = co_await loader->LoadAssetAsyncU<host::VideoClip>(
        call_screens::CallClipPath(_soundConfig), AssetTag::GameplayScene);
    if (!self) {
        co_return;
    }
    _videoClipCached = std::move(clip);
}

void InComingController::SetUpUi()
{
    const bool seasonal = call_screens::RemoteBool(RemoteConfigKeys::CHRISTMAS_SHOW_UI);
    if (spritesUis.size() >= 2) {
        DressButton(declineButton.Get(), spritesUis[0].spriteOld);
        DressButton(openGunViewButton.Get(), spritesUis[1].spriteOld);
    }
    call_screens::ShowDecoration(soundVisual.Get(), seasonal);
    call_screens::ShowDecoration(imageBG.Get(), seasonal);
}

void InComingController::OnShowStarted()
{
    host::SoundManager::SfxOptions once;
    once.onEnd = [self = host::Ref<InComingController>(this)] {
        if (InComingController* live = self.Get()) {
            live->AudioFinished();
        }
    };
    host::SoundManager::PlaySfx(ringIncomingAudioClip, std::move(once));
    _isPlayingSound = true;
    ActionOnShow();
}

void InComingController::ActionOnShow()
{
    GameSingleton& root = GameSingleton::Instance();
    root.IsOpenFromNotification = false;
    Views().StopRandomMessage();
    ShowAds();
    if (call_screens::RemoteBool(RemoteConfigKeys::SHOW_INTER_SELECT_CHARACTER_TO_INCOMING) && _isShowInterOnVisible) {
        ServiceLocator::Instance().Resolve<AdsHelper>()->ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);
    }
}

void InComingController::ShowAds()
{
    call_screens::LayOutAds({ GameConstants::INCOMMING_VIEW_ID, RemoteConfigKeys::SHOW_MREC_INCOMMING, FreeRectOffset,
                                TopWithFreeRect, TopWithoutFreeRect },
        bottomView.Get(), topUIGroup.Get());
}

void InComingController::OnShowFinished()
{
    if (!_isVibrating && _isPlayingSound) {
        _vibrateAndFlashCoroutineHandle = host::Scheduler::Default().RunRoutine(VfxInComing());
    }
}

host::Routine InComingController::VfxInComing()
{
    // Killed when the screen starts to hide and when this component goes;
    // the handle check is a second guard for a kill that came too late.
    const host::Ref<InComingController> self(this);
    while (self && _isPlayingSound) {
        _isVibrating = true;
        Vibrate();
        Flash();
        _isVibrating = false;
        co_await host::WaitForSeconds { PulseInterval };
    }
}

void InComingController::Vibrate()
{
    if (ServiceLocator::Instance().Resolve<SettingController>()->IsVibrateOn()) {
        GameSingleton::RequireBridge(call_screens::BridgeUser).Vibrate(VibrationMs);
    }
}

void InComingController::Flash()
{
    if (ServiceLocator::Instance().Resolve<SettingController>()->IsFlashOn()) {
        GameSingleton::RequireBridge(call_screens::BridgeUser).ActiveFlashLight();
    }
}

bool InComingController::IsUp() const
{
    const host::UIView* view = _viewRef.Get();
    return view != nullptr && !view->IsHidden() && !view->IsHiding();
}

void InComingController::OnClickAnswer()
{
    // One way out per shown call: a second tap, or a tap after the ringtone
    // ended the call, finds the screen gone.
    if (!IsUp()) {
        return;
    }
    HideView();
    auto& call = Views().RequireController<GunViewController>(GameConstants::GUN_VIEW_NAME);
    call.Init(_soundConfig);
    call.SetVideoClip(_videoClipCached);
    Views().RequireView(GameConstants::GUN_VIEW_NAME).Show();
}

void InComingController::Decline()
{
    if (!IsUp()) {
        return;
    }
    HideView();
    Views().RequireController<CallEndedViewController>(GameConstants::CALL_ENDED_VIEW_NAME).Init(_soundConfig);
    Views().RequireView(GameConstants::CALL_ENDED_VIEW_NAME).Show();
}

void InComingController::AudioFinished()
{
    if (_isPlayingSound) {
        Decline();
        _isPlayingSound = false;
    }
}

void InComingController::HideView()
{
    host::UIView& view = Views().RequireView(GameConstants::IN_COMING_VIEW_NAME);
    if (!view.IsHidden() && !view.IsHiding()) {
        view.HideInstant();
    }
}

void InComingController::StopPulses()
{
    host::Scheduler::Default().Kill(_vibrateAndFlashCoroutineHandle);
    _vibrateAndFlashCoroutineHandle = {};
}

void InComingController::OnHideStarted()
{
    StopPulses();
    _isVibrating = false;
    _isPlayingSound = false;
    // The flag is clear, so an end callback raised by the stop does nothing.
    host::SoundManager::StopAllSfx();
    if (call_screens::RemoteBool(RemoteConfigKeys::SHOW_MREC_INCOMMING)) {
        GameSingleton::RequireBridge(call_screens::BridgeUser).HideFreeMrec();
    }
}

} // namespace prankcall
