/*
 * Runs the screen shown after a fake video call. Awake hooks up the view's events and the return
 * button; Init stores the character and fills in picture, name, background and seasonal look. Once
 * the show has finished, either the rating popup opens and the ads wait until it starts to hide,
 * or the ads are laid out at once. Starting to hide takes the ads down and lets go of the assets
 * loaded under the gameplay tag.
 */
#include "src/screens/call/CallEndedViewController.h"

#include "host/engine/GameObject.h"
#include "host/media/SoundManager.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UIView.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/core/AssetLoader.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/data/AnalyticDataController.h"
#include "src/data/SettingController.h"
#include "src/screens/call/CallScreenServices.h"
#include "src/screens/shared/ListReturn.h"
#include "src/ui/PopupStackRegistry.h"
#include "src/ui/PositionBaseOnBannerType.h"
#include "src/ui/SimpleViewController.h"

#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

constexpr float TopWithFreeRect = 520.0F;
constexpr float TopWithoutFreeRect = 365.0F;
constexpr int32_t FreeRectOffset = 0;

SimpleViewController& Views()
{
    return *ServiceLocator::Instance().Resolve<SimpleViewController>();
}

} // namespace

void CallEndedViewController::Awake()
{
    // Held weakly, so this screen does not prolong the service's life; ShowRatingPopup has to lock
    // it before use.
    _settingController = ServiceLocator::Instance().Resolve<SettingController>();
    // The view sits on this object: its events go with this component.
    viewRef = host::Ref<host::UIView>(GetGameObject().GetComponent<host::UIView>());
    if (host::UIView* view = viewRef.Get()) {
        view->onShowStarted.AddListener([this] { OnShowStarted(); });
        view->onShowFinished.AddListener([this] { ActionOnShow(); });
        view->onHideStarted.AddListener([this] { OnHideStarted(); });
    }
    if (host::Button* back = returnViewButton.Get()) {
        back->onClick.AddListener([this] { OnClickBack(); });
    }
}

// The steps below read _soundConfig, so it is stored first. Each run adds one to the saved count
// of ended calls, so it must run once per call: a second run would bring the rating popup forward.
void CallEndedViewController::Init(SoundConfig soundConfig)
{
    _soundConfig = std::move(soundConfig);
    SetVisual(_soundConfig);
    if (host::Text* name = characterName.Get()) {
        name->SetTerm(call_screens::NameTermOf(_soundConfig));
    }
    auto counters = ServiceLocator::Instance().Resolve<AnalyticDataController>();
    counters->SetCountCallEnded(counters->CountCallEnded() + 1);
    // Not waited for: the rest of the screen is set up meanwhile, and the background keeps its
    // earlier picture until the new one arrives.
    SetBlurBg().Forget();
    SetUpUi();
}

void CallEndedViewController::SetVisual(const SoundConfig& soundConfig)
{
    if (host::Image* avatar = soundVisual.Get()) {
        avatar->SetSprite(call_screens::AvatarOf(soundConfig));
    }
}

host::Task<void> CallEndedViewController::SetBlurBg()
{
    // Taken before the wait, because the component may be destroyed while the picture loads.
    // Members may be touched afterwards only once this handle has been checked.
    const host::Ref<CallEndedViewController> self(this);
    const bool avatarType = call_screens::RemoteBool(RemoteConfigKeys::AVATAR_TYPE);
    const auto loader = ServiceLocator::Instance().Resolve<AssetLoader>();
    const auto picture
        = co_await loader->LoadSprite(call_screens::BackgroundKeyOf(_soundConfig, avatarType), AssetTag::GameplayScene);
    // Gone, or let go by a hide before it arrived: nothing to show.
    if (!self || !picture) {
        co_return;
    }
    if (host::Image* background = imageBG.Get()) {
        background->SetSprite(*picture);
    }
}

void CallEndedViewController::SetUpUi()
{
    const bool seasonal = call_screens::RemoteBool(RemoteConfigKeys::CHRISTMAS_SHOW_UI);
    // Only the first entry is used, for the return button; an empty list leaves the button's
    // picture as it is.
    if (!spritesUis.empty()) {
        if (host::Button* back = returnViewButton.Get()) {
            if (auto* image = back->GetGameObject().GetComponent<host::Image>()) {
                image->SetSprite(seasonal ? spritesUis[0].spriteNew : spritesUis[0].spriteOld);
                image->SetNativeSize();
            }
        }
    }
    call_screens::ShowDecoration(soundVisual.Get(), seasonal);
    call_screens::ShowDecoration(imageBG.Get(), seasonal);
}

void CallEndedViewController::OnShowStarted()
{
    host::SoundManager::PlaySfx(audioEndCall);
}

void CallEndedViewController::ActionOnShow()
{
    Views().StopRandomMessage();
    // Stays true until OnHideStarted lowers it, so the two places have to change together.
    ServiceLocator::Instance().Resolve<AdsHelper>()->IsInEndCallScreen = true;
    if (!ShowRatingPopup()) {
        ShowAds();
    }
}

// Returns true only when the popup has been pushed; the caller then leaves the ads to the popup's
// hide event. With a remote location of 3, ended counts of 1 and 2 are turned away and 3 passes,
// provided the saved flag is still false.
bool CallEndedViewController::ShowRatingPopup()
{
    DLog::Log("show rate popup");
    if (!call_screens::RemoteBool(RemoteConfigKeys::RATING_POPUP)) {
        return false;
    }
    const auto settings = _settingController.lock();
    if (!settings) {
        throw std::logic_error("the settings service is gone");
    }
    const bool shown = settings->IsShowRatingPopup();
    const int location = call_screens::RemoteInt(RemoteConfigKeys::RATING_LOCATION);
    const int ended = ServiceLocator::Instance().Resolve<AnalyticDataController>()->CountCallEnded();
    if (ended < location || shown) {
        return false;
    }
    // The flag is saved only once the popup is really up: a popup that
    // cannot be fetched or pushed leaves the ads to be laid out at once, and
    // the rule to try again at the next ended call.
    try {
        host::Ref<host::UIPopup> popup = host::PopupCatalogue::Get(std::string(GameConstants::POPUP_RATE_NAME));
        if (!popup) {
            return false;
        }
        // Subscribed before the push, so that an early hide cannot be missed. The handle covers a
        // popup that outlives this screen.
        popup->onHideStarted.AddListener([self = host::Ref<CallEndedViewController>(this)] {
            if (CallEndedViewController* live = self.Get()) {
                live->ShowAds();
            }
        });
        PopupStackRegistry::AddPopupToStack(popup, KeepCurrent {}, RatePopupBaseOrder, PopupStackRegistry::STACK_NONE);
    } catch (const std::exception& error) {
        DLog::LogError(std::string("cannot open the rating popup: ") + error.what());
        return false;
    }
    settings->SetIsShowRatingPopup(true);
    return true;
}

void CallEndedViewController::ShowAds()
{
    DLog::Log("show ads in callend");
    // With the remote key on, the upper group goes to 520 to make room for the free rectangle;
    // with it off, to 365.
    call_screens::LayOutAds({ GameConstants::ENDCALL_VIEW_ID, RemoteConfigKeys::SHOW_MREC_ENDCALL, FreeRectOffset,
                                TopWithFreeRect, TopWithoutFreeRect },
        bottomView.Get(), topUIGroup.Get());
}

void CallEndedViewController::OnClickBack()
{
    host::UIView& view = Views().RequireView(GameConstants::CALL_ENDED_VIEW_NAME);
    // A second click while the view is going would otherwise rebuild the list again and could ask
    // for another interstitial.
    if (view.IsHidden() || view.IsHiding()) {
        return;
    }
    view.HideInstant();
    host::UIView& list = Views().RequireView(GameConstants::SELECT_GUN_VIEW_NAME);
    // Rebuilt for video calls, whatever it showed last.
    ListReturn::RebuildList(list, SoundType::FAKECALLVIDEO);
    list.Show();
    if (call_screens::RemoteBool(RemoteConfigKeys::CALL_ENDED_TO_SELECT_VIDEO)) {
        ServiceLocator::Instance().Resolve<AdsHelper>()->ShowInterAds(GameConstants::DEFAULT_ADS_REQUEST_CODE);
    }
}

void CallEndedViewController::OnHideStarted()
{
    ServiceLocator::Instance().Resolve<AdsHelper>()->IsInEndCallScreen = false;
    GameSingleton::RequireBridge(call_screens::BridgeUser).HideBanner();
    // SetBlurBg loads under this same tag, so the next Init has to ask for its background again.
    ServiceLocator::Instance().Resolve<AssetLoader>()->CleanAssetWithTag(AssetTag::GameplayScene);
    // The same key that made LayOutAds put the free rectangle up decides whether it is taken down
    // here.
    if (call_screens::RemoteBool(RemoteConfigKeys::SHOW_MREC_ENDCALL)) {
        GameSingleton::RequireBridge(call_screens::BridgeUser).HideFreeMrec();
    }
}

} // namespace prankcall
