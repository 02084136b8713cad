/*
 * Binds a character entry to a tile and acts on a tap according to its lock state. SetData stores
 * the entry and sets up the visible parts; OnClickOpen reads the stored entry. For an unlocked
 * character it hides the list, hands the entry to the call screen and shows that; for a locked one
 * it stacks the unlock popup and hands the entry to it.
 */
#include "src/screens/extras/GunRowView.h"

#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "host/ui/UIView.h"
#include "src/bridge/AdsNativeView.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/data/GunDataController.h"
#include "src/screens/call/GunViewController.h"
#include "src/screens/extras/UnlockNewWeaponPopup.h"
#include "src/ui/PopupStackRegistry.h"
#include "src/ui/SimpleViewController.h"

#include <string>

namespace prankcall {

namespace {

constexpr host::Color CLICK_LOG_COLOR { 1.0F, 0.0F, 1.0F, 1.0F };

// A ref without an object is skipped, so a tile may lack any of these parts.
void SetActive(const host::Ref<host::GameObject>& part, bool active)
{
    if (host::GameObject* object = part.Get()) {
        object->SetActive(active);
    }
}

} // namespace

void GunRowView::Start()
{
    if (host::Button* open = openGunViewButton.Get()) {
        const host::Ref<GunRowView> self(this);
        open->onClick.AddListener([self] {
            if (GunRowView* live = self.Get()) {
                live->OnClickOpen();
            }
        });
    }
}

void GunRowView::SetData(const std::optional<SoundConfig>& gunConfig)
{
    // Falls back to gunName when no other text has been assigned, and then keeps it for later
    // bindings.
    if (!_nameLocalize) {
        _nameLocalize = gunName;
    }
    _gunConfig = gunConfig;
    // Set in both directions because tiles are reused. Without an entry the other parts stay as
    // they were, and the next binding that has one sets them again.
    SetActive(content, _gunConfig.has_value());
    if (!_gunConfig) {
        return;
    }
    if (host::Image* background = bgImage.Get()) {
        background->raycastTarget = true;
    }
    if (host::CanvasGroup* group = contentCanvasGroup.Get()) {
        group->interactable = true;
    }
    // The tile also carries ad parts; showing a character switches both of them off.
    SetActive(gunView, true);
    SetActive(fakeAdsView, false);
    if (AdsNativeView* slot = adsNativeView.Get()) {
        slot->SetActive(false);
    }
    if (host::Text* name = _nameLocalize.Get()) {
        // The key joins type and id, so entries that share an id but differ in type get separate
        // names.
        name->SetTerm("key_gun_name_" + ToString(_gunConfig->type) + "_" + std::to_string(_gunConfig->id));
    }
    if (host::Image* visual = gunVisual.Get()) {
        // Absolute angles, not an added turn, so binding a reused tile again leaves the picture at
        // the same rotation.
        visual->GetGameObject().Rect().localEulerAngles = { 180.0F, 0.0F, -90.0F };
        visual->SetNativeSize();
    }
    const auto guns = ServiceLocator::Instance().Resolve<GunDataController>();
    SetActive(lockView, !guns->IsGunUnlocked(_gunConfig->type, _gunConfig->id));
}

void GunRowView::OnClickOpen()
{
    if (!_gunConfig) {
        return;
    }
    // Copied so that the entry stays the same should a call below rebind the tile.
    const SoundConfig entry = *_gunConfig;
    // Asked again at the tap, so an unlock made since the last binding counts even if the lock
    // mark is still showing.
    if (!ServiceLocator::Instance().Resolve<GunDataController>()->IsGunUnlocked(entry.type, entry.id)) {
        const host::Ref<host::UIPopup> popup = host::PopupCatalogue::Get(std::string(GameConstants::POPUP_UNLOCK_NAME));
        // Without a template the catalogue has already warned.
        if (!popup) {
            return;
        }
        PopupStackRegistry::AddPopupToStack(
            popup, KeepCurrent {}, PopupStackRegistry::BASE_ORDER_POPUP, PopupStackRegistry::STACK_NONE);
        if (auto* unlock = popup->GetGameObject().GetComponent<UnlockNewWeaponPopup>()) {
            unlock->Init(entry);
        }
        return;
    }
    const auto views = ServiceLocator::Instance().Resolve<SimpleViewController>();
    host::UIView& list = views->RequireView(GameConstants::SELECT_GUN_VIEW_NAME);
    DLog::Log(std::string("Hide selectGunView ") + host::ToString(list.State()), CLICK_LOG_COLOR);
    // A further tap while the list is closing or closed stops here, so the call screen is not
    // initialised a second time.
    if (list.IsHidden() || list.IsHiding()) {
        return;
    }
    list.HideInstant();
    DLog::Log("openGunViewButton PointerUp", CLICK_LOG_COLOR);
    // Init precedes Show, so the screen already has its character when it starts to appear.
    views->RequireController<GunViewController>(GameConstants::GUN_VIEW_NAME).Init(entry);
    views->RequireView(GameConstants::GUN_VIEW_NAME).Show();
}

} // namespace prankcall
