/*
 * Binds a background entry to the tile's picture, lock and selection mark, and turns a tap into a
 * message or an unlock popup. SetData stores the entry that RefreshSelectState and OnClick read,
 * so it has to run before them. A tap does not move the mark itself: it publishes
 * SelectBackground, and the mark changes at a later RefreshSelectState call.
 */
#include "src/screens/extras/BackgroundCellView.h"

#include "host/engine/GameObject.h"
#include "host/messaging/MessageBroker.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/PopupCatalogue.h"
#include "host/ui/UIPopup.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/data/BackgroundDataController.h"
#include "src/screens/extras/UnlockBackgroundPopup.h"
#include "src/ui/PopupStackRegistry.h"

#include <string>

namespace prankcall {

namespace {

void Show(const host::Ref<host::GameObject>& part, bool shown)
{
    if (host::GameObject* object = part.Get()) {
        object->SetActive(shown);
    }
}

} // namespace

void BackgroundCellView::Start()
{
    if (host::Button* button = mainFuncButton.Get()) {
        // The listener holds a ref instead of this, so a click that arrives after the tile is gone
        // is dropped.
        const host::Ref<BackgroundCellView> self(this);
        button->onClick.AddListener([self] {
            if (BackgroundCellView* live = self.Get()) {
                live->OnClick();
            }
        });
    }
}

void BackgroundCellView::SetData(int /*index*/, const std::optional<BackgroundConfig>& bgConfig)
{
    _config = bgConfig;
    host::Image* picture = bgImage.Get();
    if (!_config) {
        if (picture != nullptr) {
            picture->SetSprite(std::nullopt);
            picture->SetEnabled(false);
        }
        Show(lockView, false);
        Show(selectedStateGameObject, false);
        return;
    }
    if (picture != nullptr) {
        picture->SetEnabled(true);
        picture->SetSprite(host::Sprite { _config->UISprite });
    }
    const auto service = ServiceLocator::Instance().Resolve<BackgroundDataController>();
    // The lock state is asked for at binding and not stored, so a new unlock shows once the tile
    // is bound again.
    Show(lockView, !service->IsBackgroundUnlocked(_config->id));
}

void BackgroundCellView::RefreshSelectState(int32_t selectedIndex)
{
    // Compares ids, not positions: with id 7 selected, the tile holding entry 7 is marked wherever
    // it sits in the grid.
    Show(selectedStateGameObject, _config && _config->id == selectedIndex);
}

void BackgroundCellView::OnClick()
{
    if (!_config) {
        return;
    }
    // A copy keeps the entry stable should a call below lead to the tile being rebound, which
    // replaces _config.
    const BackgroundConfig entry = *_config;
    if (ServiceLocator::Instance().Resolve<BackgroundDataController>()->IsBackgroundUnlocked(entry.id)) {
        host::MessageBroker::Default().Publish(SelectBackground { entry.id });
        return;
    }
    const host::Ref<host::UIPopup> popup
        = host::PopupCatalogue::Get(std::string(GameConstants::UNLOCK_BACKGROUND_POPUP));
    // Without a template the catalogue has already warned.
    if (!popup) {
        return;
    }
    PopupStackRegistry::AddPopupToStack(
        popup, KeepCurrent {}, PopupStackRegistry::BASE_ORDER_POPUP, PopupStackRegistry::STACK_NONE);
    if (auto* unlock = popup->GetGameObject().GetComponent<UnlockBackgroundPopup>()) {
        unlock->Init(entry);
    }
}

} // namespace prankcall
