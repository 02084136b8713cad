/*
 * Binds one entry of the character list to a tile and turns taps into events or store visits.
 * SetData keeps a copy of the entry, applies the normal or seasonal look, then takes either the ad
 * path or the character path. Both paths set visibility explicitly, since a recycled tile may have
 * shown the other kind before. The tap handlers are attached once and read the tile's state at the
 * moment of the tap, so a new binding needs no new listeners.
 */
#include "src/screens/lists/SoundCellItem.h"

#include "host/engine/Engine.h"
#include "host/messaging/MessageBroker.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UIView.h"
#include "src/bridge/AdsNativeView.h"
#include "src/bridge/FakeAdsView.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/bridge/RemoteConfigKeys.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/core/UIViewExtensions.h"
#include "src/data/GunDataController.h"
#include "src/screens/shared/ClickToSoundItemEvent.h"
#include "src/ui/SimpleViewController.h"

#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

// Asked at every binding: made once.
constexpr float NORMAL_ICON_X = -48.0F;
constexpr float SEASONAL_ICON_X = -229.0F;
// Channels run from 0 to 1, so the byte values 177, 255 and 41 are divided by 255.
constexpr host::Color NORMAL_NAME_COLOR { 177.0F / 255.0F, 1.0F, 41.0F / 255.0F, 1.0F };
constexpr host::Color SEASONAL_NAME_COLOR { 1.0F, 1.0F, 1.0F, 1.0F };
constexpr std::string_view STORE_DETAILS_URL = "market://details?id=";

constexpr std::string_view BridgeUser = "the character tiles";

void SetObjectActive(host::GameObject* object, bool active)
{
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// For references to components, whose game object is switched. The fields that are game objects
// themselves pass their pointer to the overload above.
template<class T> void SetObjectActive(const host::Ref<T>& component, bool active)
{
    if (T* live = component.Get()) {
        live->GetGameObject().SetActive(active);
    }
}

// Both tap handlers ask this first, so a tap while the list is still animating in or out is
// dropped.
bool ListIsFullyVisible()
{
    auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    return SoundCellItem::IsViewVisible(&views->RequireView(GameConstants::SELECT_GUN_VIEW_NAME));
}

} // namespace

void SoundCellItem::Start()
{
    const host::Ref<SoundCellItem> self(this);
    if (host::Button* open = openInComingViewButton.Get()) {
        open->onClick.AddListener([self] {
            if (SoundCellItem* live = self.Get()) {
                live->OnClickOpen();
            }
        });
    }
    if (host::Button* ads = fakeAdsButton.Get()) {
        ads->onClick.AddListener([self] {
            if (SoundCellItem* live = self.Get()) {
                live->OnClickFakeAds();
            }
        });
    }
}

// A null view counts as not visible.
bool SoundCellItem::IsViewVisible(const host::UIView* view)
{
    return view != nullptr && UIViewExtensions::IsViewVisible(*view);
}

void SoundCellItem::SetData(const SoundConfig* soundConfig)
{
    // The label is taken from soundName at the first binding, so the colour set by SetUpUi and the
    // term set by BindCharacter land on the same text.
    if (!_nameLocalize) {
        _nameLocalize = soundName;
    }
    if (soundConfig == nullptr) {
        // With seven characters at three per row, the last row has one character and two empty
        // slots. Such a slot forgets its entry as well as hiding the button, so OnClickOpen has
        // nothing left to publish.
        _soundConfig.reset();
        SetObjectActive(openInComingViewButton, false);
        return;
    }
    // Assigned in place, so that a recycled tile reuses its text buffers.
    _soundConfig = *soundConfig;
    SetUpUi(*soundConfig);
    if (soundConfig->type == SoundType::ADS) {
        BindAdsTile(*soundConfig);
    } else {
        BindCharacter(*soundConfig);
    }
}

void SoundCellItem::BindAdsTile(const SoundConfig& config)
{
    // Ids 6, 13 and 21 show the placeholder; only 6 and 21 also switch the open button on. An ad
    // with id 9, say, changes neither.
    const bool placeholderTile
        = config.id == ADS_PLACEHOLDER_ID || config.id == ADS_OPEN_ID_1 || config.id == ADS_OPEN_ID_2;
    if (placeholderTile) {
        if (FakeAdsView* placeholder = fakeAdsView.Get()) {
            // With the flag false, a tap on the placeholder leads to CROSS_GAME_2.
            placeholder->isGameOne = false;
        }
        SetObjectActive(fakeAdsView, true);
    }
    // Any other ad tile leaves the tap area as its tile's earlier binding did.
    if (config.id == ADS_OPEN_ID_1 || config.id == ADS_OPEN_ID_2) {
        SetObjectActive(openInComingViewButton, true);
    }
    SetObjectActive(_soundView.Get(), false);
    SetObjectActive(_lockView.Get(), false);
    if (AdsNativeView* slot = adsNativeView.Get()) {
        slot->RequestAd();
    }
}

void SoundCellItem::BindCharacter(const SoundConfig& config)
{
    // These flags are set at every binding, because a recycled tile keeps whatever values it last
    // had.
    if (host::Image* touch = bgImage.Get()) {
        touch->raycastTarget = true;
    }
    if (host::CanvasGroup* group = contentCanvasGroup.Get()) {
        group->interactable = true;
    }
    if (host::CanvasGroup* group = mainCanvasGroup.Get()) {
        group->interactable = true;
    }
    // Reverses an earlier ad binding: the character part returns, the placeholder and the native
    // slot go.
    SetObjectActive(_soundView.Get(), true);
    SetObjectActive(fakeAdsView, false);
    if (AdsNativeView* slot = adsNativeView.Get()) {
        slot->SetActive(false);
    }
    SetObjectActive(openInComingViewButton, true);
    SetVisual(config);
    if (host::Text* name = _nameLocalize.Get()) {
        // The name is a localization term, not stored text: id 4 gives "key_", the type's text and
        // then "_4".
        name->SetTerm("key_" + ToString(config.type) + "_" + std::to_string(config.id));
    }
    // The lock is looked up at binding time, so a character unlocked later keeps its mark until
    // the tile is bound again.
    const bool unlocked
        = ServiceLocator::Instance().Resolve<GunDataController>()->IsGunUnlocked(config.type, config.id);
    SetObjectActive(_lockView.Get(), !unlocked);
}

void SoundCellItem::SetUpUi(const SoundConfig& /*config*/)
{
    // Both looks are written out in full, as the tile may last have had the other one. Seasonal
    // puts the icon at -229 with picture 1 and a white name; normal puts it at -48 with picture 0
    // and a green name.
    const bool seasonal = GameSingleton::RequireBridge(BridgeUser)
                              .GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::CHRISTMAS_SHOW_UI));
    if (host::Image* icon = rectIconAdsImage.Get()) {
        icon->GetGameObject().Rect().anchoredPosition.x = seasonal ? SEASONAL_ICON_X : NORMAL_ICON_X;
        const std::size_t index = seasonal ? 1 : 0;
        // When the list of pictures is too short for the look, the icon keeps its previous picture
        // but still moves.
        if (index < iconAdsImages.size()) {
            icon->SetSprite(iconAdsImages[index]);
        }
    }
    if (host::Text* name = soundName.Get()) {
        name->color = seasonal ? SEASONAL_NAME_COLOR : NORMAL_NAME_COLOR;
    }
    if (host::Image* frame = XmasFrame.Get()) {
        frame->GetGameObject().SetActive(seasonal);
    }
}

void SoundCellItem::SetVisual(const SoundConfig& config)
{
    // Asked for every character, with or without a cartoon picture.
    const bool avatarType
        = GameSingleton::RequireBridge(BridgeUser).GetRemoteConfigBoolValue(std::string(RemoteConfigKeys::AVATAR_TYPE));
    host::Image* picture = imageBGItem.Get();
    if (picture == nullptr) {
        return;
    }
    // The cartoon needs both the character's own flag and the remote one; if either is false,
    // iconBtn is used.
    const bool cartoon = config.haveCartoon && avatarType;
    picture->SetSprite(host::Sprite { cartoon ? config.iconCartoon : config.iconBtn });
}

void SoundCellItem::OnClickOpen()
{
    // The entry is tested too, since the slot may be empty or not yet bound.
    if (!ListIsFullyVisible() || !_soundConfig) {
        return;
    }
    host::MessageBroker::Default().Publish(ClickToSoundItemEvent { *_soundConfig });
    DLog::Log("Vao day");
}

void SoundCellItem::OnClickFakeAds()
{
    if (!ListIsFullyVisible()) {
        return;
    }
    // The choice of store page depends on the placeholder alone, not on the bound entry; a missing
    // placeholder falls to CROSS_GAME_2.
    const FakeAdsView* placeholder = fakeAdsView.Get();
    const std::string_view store
        = placeholder != nullptr && placeholder->isGameOne ? GameConstants::CROSS_GAME_1 : GameConstants::CROSS_GAME_2;
    DLog::Log("Click to fake ads" + std::string(store));
    host::Application::OpenURL(std::string(STORE_DETAILS_URL) + std::string(store));
}

} // namespace prankcall
