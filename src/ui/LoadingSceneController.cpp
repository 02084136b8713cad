/*
 * Drives the loading bar by time alone and then hides the loading view. Start launches PlayEffect
 * and hooks the container's hide; when the script reaches its end, HideFirstLoading triggers that
 * hook, which shows the next view. Views and bar left unassigned are skipped.
 */
#include "src/ui/LoadingSceneController.h"

#include "host/schedule/Timing.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/UIView.h"
#include "src/core/GameSingleton.h"

#include <stdexcept>

namespace prankcall {

void LoadingSceneController::Start()
{
    host::Timing* timing = GameSingleton::Instance().GameTiming();
    if (timing == nullptr) {
        throw std::logic_error("the root object has no frame scheduler for the loading script");
    }
    // The script may start before the listener below is attached, because its hide comes only
    // after three pauses.
    timing->RunRoutine(PlayEffect());
    if (host::UIView* container = firstViewContainer.Get()) {
        const host::Ref<LoadingSceneController> self(this);
        container->onHideStarted.AddListener([self] {
            LoadingSceneController* live = self.Get();
            if (live == nullptr) {
                return;
            }
            if (host::UIView* home = live->selectModeView.Get()) {
                home->Show();
            }
        });
    }
}

void LoadingSceneController::HideFirstLoading()
{
    if (host::UIView* container = firstViewContainer.Get()) {
        container->Hide();
    }
}

host::Routine LoadingSceneController::PlayEffect()
{
    const host::Ref<LoadingSceneController> self(this);
    SetBar(0.19F);
    co_await host::WaitForSeconds { 1.1 };
    // The scheduler belongs to the root object, so the script can outlast this component; each
    // pause is followed by this check before a member is used.
    if (!self) {
        co_return;
    }
    SetBar(0.39F);
    co_await host::WaitForSeconds { 1.8 };
    if (!self) {
        co_return;
    }
    SetBar(0.59F);
    co_await host::WaitForSeconds { 2.8 };
    if (!self) {
        co_return;
    }
    SetBar(1.0F);
    HideFirstLoading();
}

void LoadingSceneController::SetBar(float value)
{
    if (host::ProgressBar* bar = loadingProgressor.Get()) {
        bar->SetValue(value);
    }
}

} // namespace prankcall
