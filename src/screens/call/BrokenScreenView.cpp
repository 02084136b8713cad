/*
 * Runs a timed return to the object pool while the object stays enabled. OnEnable starts the
 * TimeOff routine and keeps its handle, which OnDisable uses to cancel it.
 */
#include "src/screens/call/BrokenScreenView.h"

#include "host/effects/ObjectPool.h"
#include "host/engine/GameObject.h"
#include "host/schedule/Timing.h"
#include "src/core/GameSingleton.h"

#include <stdexcept>

namespace prankcall {

void BrokenScreenView::OnEnable()
{
    host::Timing* timing = GameSingleton::Instance().GameTiming();
    if (timing == nullptr) {
        throw std::logic_error("the root object has no frame scheduler for the screen crack");
    }
    _timing = host::Ref<host::Timing>(timing);
    _timeOffObj = timing->RunRoutine(TimeOff());
}

// Without the cancel, an object disabled after one second and enabled again at once would be
// returned by the old routine one second into its new stay.
void BrokenScreenView::OnDisable()
{
    if (_timeOffObj && _timing) {
        _timing->Kill(_timeOffObj);
    }
}

host::Routine BrokenScreenView::TimeOff()
{
    const host::Ref<BrokenScreenView> self(this);
    co_await host::WaitForSeconds { SHOW_SECONDS };
    // Runs on the root object's scheduler, which outlives this component.
    if (BrokenScreenView* live = self.Get()) {
        host::ObjectPool::Return(live->GetGameObject());
    }
}

} // namespace prankcall
