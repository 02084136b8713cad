/*
 * Binds a tile as a mode, as the ad slot or as empty, and handles its two buttons. SetData stores
 * the entry and chooses which parts are active. OnClick passes the stored entry's sound type to
 * the character list and swaps the home screen for it, while OnClickFakeAds opens a store page and
 * does not look at the entry.
 */
#include "src/screens/extras/ModeCellItem.h"

#include "host/engine/Application.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "host/ui/UIView.h"
#include "src/bridge/AdsNativeView.h"
#include "src/bridge/FakeAdsView.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/screens/lists/SelectGunViewController.h"
#include "src/ui/SimpleViewController.h"

#include <string>

namespace prankcall {

namespace {

constexpr host::Color CLICK_LOG_COLOR { 1.0F, 0.0F, 1.0F, 1.0F };
// Android's link scheme for an app's store page; the app's id is appended to it.
constexpr std::string_view STORE_DETAILS_URL = "market://details?id=";

// Accepts a ref to an object or to a component. For a component its whole object is switched, so
// hiding the button hides everything on that object, not just its click handling.
template<class T> void SetObjectActive(const host::Ref<T>& part, bool active)
{
    if (T* live = part.Get()) {
        if constexpr (std::is_same_v<T, host::GameObject>) {
            live->SetActive(active);
        } else {
            live->GetGameObject().SetActive(active);
        }
    }
}

} // namespace

void ModeCellItem::Start()
{
    const host::Ref<ModeCellItem> self(this);
    if (host::Button* open = openGunViewButton.Get()) {
        open->onClick.AddListener([self] {
            if (ModeCellItem* live = self.Get()) {
                live->OnClick();
            }
        });
    }
    if (host::Button* ads = fakeAdsButton.Get()) {
        ads->onClick.AddListener([self] {
            if (ModeCellItem* live = self.Get()) {
                live->OnClickFakeAds();
            }
        });
    }
}

void ModeCellItem::SetData(const std::optional<ModeSound>& mode)
{
    _modeSound = mode;
    if (!_nameLocalize) {
        _nameLocalize = modeSoundName;
    }
    if (!_modeSound) {
        SetObjectActive(openGunViewButton, false);
        return;
    }
    // Checked before the picture and name are set, since the ad entry uses neither.
    if (_modeSound->id == AD_TILE_ID) {
        SetObjectActive(_modeSoundView, false);
        SetObjectActive(openGunViewButton, false);
        if (AdsNativeView* slot = adsNativeView.Get()) {
            // Runs at every binding to the ad entry, so a reused tile that comes back to it
            // requests again.
            slot->RequestAd();
        }
        return;
    }
    if (host::Image* background = imageBGItem.Get()) {
        background->SetSprite(host::Sprite { _modeSound->bgSprite });
    }
    // From here the parts an ad binding changed are put back, since the same tile may have been
    // the ad slot before.
    SetObjectActive(_modeSoundView, true);
    SetObjectActive(fakeAdsView, false);
    if (AdsNativeView* slot = adsNativeView.Get()) {
        slot->SetActive(false);
    }
    SetObjectActive(openGunViewButton, true);
    if (host::Text* name = _nameLocalize.Get()) {
        // The name depends on the sound type alone, so two modes of the same type would carry the
        // same name.
        name->SetTerm("key_mode_" + ToString(_modeSound->soundType));
    }
    if (host::Image* visual = modeSoundVisual.Get()) {
        visual->SetSprite(host::Sprite { _modeSound->visual });
    }
}

void ModeCellItem::OnClick()
{
    const auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    host::UIView& home = views->RequireView(GameConstants::SELECT_MODE_VIEW_NAME);
    if (!_modeSound) {
        return;
    }
    DLog::Log(std::string("Hide selectGunView ") + host::ToString(home.State()), CLICK_LOG_COLOR);
    // Drops a second tap made while the home screen is already going away, so the list is not set
    // up and shown twice.
    if (home.IsHidden() || home.IsHiding()) {
        return;
    }
    home.HideInstant();
    // Init comes before Show so that the list is given its type before it appears.
    views->RequireController<SelectGunViewController>(GameConstants::SELECT_GUN_VIEW_NAME).Init(_modeSound->soundType);
    views->RequireView(GameConstants::SELECT_GUN_VIEW_NAME).Show();
}

void ModeCellItem::OnClickFakeAds()
{
    const FakeAdsView* tile = fakeAdsView.Get();
    // The second game is the default: it is chosen when the flag is off and also when there is no
    // ad tile to ask.
    const std::string_view target
        = tile != nullptr && tile->isGameOne ? GameConstants::CROSS_GAME_1 : GameConstants::CROSS_GAME_2;
    DLog::Log("Click to fake ads" + std::string(target));
    host::Application::OpenURL(std::string(STORE_DETAILS_URL) + std::string(target));
}

} // namespace prankcall
