/*
 * Keeps an image in step with the selected background through broker messages, received only while
 * the component is enabled. The end of the background data load leads to a refresh one frame
 * later, a changed selection to one at once. Both paths end in Refresh, which asks the service for
 * the current id and its entry and so needs nothing from the message.
 */
#include "src/screens/extras/BackgroundController.h"

#include "host/messaging/MessageBroker.h"
#include "host/schedule/Scheduler.h"
#include "host/schedule/Timing.h"
#include "host/ui/Image.h"
#include "src/core/DLog.h"
#include "src/core/GameSingleton.h"
#include "src/core/LoadingEvents.h"
#include "src/core/ServiceLocator.h"
#include "src/data/BackgroundDataController.h"

namespace prankcall {

void BackgroundController::OnEnable()
{
    auto& broker = host::MessageBroker::Default();
    // Both handlers capture this directly, so the subscriptions must not outlive the component;
    // OnDisable drops them.
    _compositeDisposable.Add(
        broker.Receive<LoadingEvents>([this](const LoadingEvents& message) { OnBackgroundDataLoaded(message); }));
    _compositeDisposable.Add(
        broker.Receive<RefreshBackground>([this](const RefreshBackground& message) { OnRefreshBackground(message); }));
}

void BackgroundController::OnDisable()
{
    _compositeDisposable.Clear();
}

void BackgroundController::OnBackgroundDataLoaded(const LoadingEvents& message)
{
    if (message.key != LoadingKey::BackgroundData) {
        return;
    }
    DLog::Log("BackgroundController");
    if (host::Timing* timing = GameSingleton::Instance().GameTiming()) {
        timing->RunRoutine(RefreshNextFrame());
    } else {
        host::Scheduler::Default().RunRoutine(RefreshNextFrame());
    }
}

void BackgroundController::OnRefreshBackground(const RefreshBackground& /*message*/)
{
    Refresh();
}

host::Routine BackgroundController::RefreshNextFrame()
{
    // Taken before the wait; after it, members may be reached only through this ref.
    const host::Ref<BackgroundController> self(this);
    co_await host::WaitForOneFrame {};
    // Runs on the root object's scheduler; the image's object may be gone.
    if (BackgroundController* live = self.Get()) {
        live->Refresh();
    }
}

void BackgroundController::Refresh()
{
    const auto service = ServiceLocator::Instance().Resolve<BackgroundDataController>();
    const auto entry = service->GetBackgroundConfig(service->CurrentBackground());
    host::Image* image = bgImage.Get();
    if (entry && image != nullptr) {
        image->SetSprite(host::Sprite { entry->sprite });
    }
}

} // namespace prankcall
