/*
 * Wires the home screen to its view and its two mode buttons. Start subscribes to the view's show
 * and hide events and to both buttons; a release goes to OnClick, which prepares the character
 * list for the chosen type and swaps the two views. Each show puts up the rectangle ad, starts a
 * fresh disposable bag and runs the first-visit hint, and each hide empties that bag.
 */
#include "src/screens/SelectModeViewController.h"

#include "host/engine/GameObject.h"
#include "host/engine/Log.h"
#include "src/bridge/AdsHelper.h"
#include "src/core/DLog.h"
#include "src/core/GameConstants.h"
#include "src/core/ServiceLocator.h"
#include "src/core/UIViewExtensions.h"
#include "src/data/SettingController.h"
#include "src/screens/SelectGunViewController.h"
#include "src/ui/SimpleViewController.h"

#include <string>

namespace prankcall {

void SelectModeViewController::Start()
{
    // The listeners hold a handle rather than this, so an event that fires after the component has
    // gone does nothing.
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
    host::UIView* list = ServiceLocator::Instance().Resolve<SimpleViewController>()->GetView(
        std::string(GameConstants::SELECT_GUN_VIEW_NAME));
    // Checked before anything changes, since hiding the home screen without a list to show would
    // leave the user with neither.
    if (list == nullptr) {
        host::Log::Warning("the character list is not registered; the home screen stays");
        return;
    }
    // Init comes before Show so that the list knows its type when it appears. A list object
    // without this controller is still shown.
    if (auto* controller = list->GetGameObject().GetComponent<SelectGunViewController>()) {
        controller->Init(type);
    }
    list->Show();
    home->HideInstant();
    DLog::Log("Open Select Gun View: " + ToString(type));
}

void SelectModeViewController::ActionOnShow()
{
    ServiceLocator::Instance().Resolve<AdsHelper>()->ShowRectAds();
    _compositeDisposable = host::DisposableBag {};
    ShowTut();
}

void SelectModeViewController::ActionOnHide()
{
    _compositeDisposable.Clear();
}

void SelectModeViewController::ShowTut()
{
    auto settings = ServiceLocator::Instance().Resolve<SettingController>();
    host::Image* hint = imageTut.Get();
    // A true flag means the hint has had its turn. On the first show it is false, so the hint
    // appears and the flag is set; on the next show the hint is switched off.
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
