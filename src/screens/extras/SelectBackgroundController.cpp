/*
 * Wires the background picker screen at Start and calls ReadCatalogue once; after that each show
 * of the view runs Reload. Back shows the home screen first and then hides this view.
 */
#include "src/screens/extras/SelectBackgroundController.h"

#include "host/engine/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/UIView.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/ui/SimpleViewController.h"

#include <string>

namespace prankcall {

void SelectBackgroundController::Start()
{
    host::UIView* view = GetGameObject().GetComponent<host::UIView>();
    _viewRef = host::Ref<host::UIView>(view);
    if (view != nullptr) {
        view->onShowStarted.AddListener([this] { Reload(); });
    }
    if (host::Button* back = backButton.Get()) {
        back->onPointerUp.AddListener([this] {
            ServiceLocator::Instance()
                .Resolve<SimpleViewController>()
                ->RequireView(GameConstants::SELECT_MODE_VIEW_NAME)
                .Show();
            // The view is looked up again at click time, since it may have gone since Start.
            if (host::UIView* own = _viewRef.Get()) {
                own->HideInstant();
            }
        });
    }
    ReadCatalogue();
}

} // namespace prankcall
