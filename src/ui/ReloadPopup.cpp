/*
 * Fills in the reload popup's texts and ties its ads to its show and hide events. Start hooks
 * those events and the first button, whose press requests the interstitial and then hides the
 * popup, which in turn runs ActionOnHide. SetKeyTerm works only on the editor labels, so it does
 * not depend on Start having run.
 */
#include "src/ui/ReloadPopup.h"

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"
#include "host/ui/UIPopup.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/GameConstants.h"
#include "src/core/GameSingleton.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/PopupLookup.h"

#include <stdexcept>

namespace prankcall {

namespace {

constexpr std::string_view BridgeUser = "the reload popup";

// A missing label is a set-up fault, so it throws with the field's name.
void SetTerm(const host::Ref<host::Text>& label, const std::string& key, const char* field)
{
    host::Text* text = label.Get();
    if (text == nullptr) {
        throw std::logic_error(std::string("ReloadPopup has no ") + field);
    }
    text->SetTerm(key);
}

} // namespace

void ReloadPopup::Start()
{
    host::UIPopup& popup = PopupOf(GetGameObject(), "ReloadPopup");
    refPopup = host::Ref<host::UIPopup>(&popup);
    popup.onShowStarted.AddListener([this] { ActionOnShow(); });
    popup.onHideStarted.AddListener([this] { ActionOnHide(); });
    FirstButtonOf(popup, "ReloadPopup").onPointerUp.AddListener([this] {
        // The callback is empty: the popup hides right after the request, without waiting for the
        // ad's result.
        ServiceLocator::Instance().Resolve<AdsHelper>()->ShowInterAds(GameConstants::RELOAD_ADS_REQUEST_CODE, [] {});
        if (host::UIPopup* live = refPopup.Get()) {
            live->Hide();
        }
    });
}

// The labels are set in turn, so if the message label is missing the title has already changed
// when the exception leaves.
void ReloadPopup::SetKeyTerm(const std::array<std::string, 3>& keys)
{
    SetTerm(_titleLocalize, keys[0], "_titleLocalize");
    SetTerm(_messageLocalize, keys[1], "_messageLocalize");
    SetTerm(_buttonLocalize, keys[2], "_buttonLocalize");
}

void ReloadPopup::SetGunVisual(const SoundConfig& /*config*/) { }

void ReloadPopup::ActionOnShow()
{
    if (GameSingleton::RequireBridge(BridgeUser).IsShowReloadAd()) {
        ServiceLocator::Instance().Resolve<AdsHelper>()->ShowRectAds();
    }
}

// Asks the bridge again instead of remembering the answer from the show. The rectangle goes before
// the banner returns; with the reload ad off, neither is touched.
void ReloadPopup::ActionOnHide()
{
    IZelvoBridge& bridge = GameSingleton::RequireBridge(BridgeUser);
    if (bridge.IsShowReloadAd()) {
        bridge.HideRECTAds();
        bridge.ShowBanner();
    }
}

} // namespace prankcall
