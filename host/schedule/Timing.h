#pragma once

#include "host/engine/Component.h"
#include "host/schedule/Scheduler.h"

#include <memory>

namespace host {

// A scheduler placed on a scene object; its routines end with the object.
class Timing : public Component {
public:
    Timing()
        : _scheduler(std::make_unique<Scheduler>())
    {
    }

    Scheduler& GetScheduler() { return *_scheduler; }
    RoutineHandle RunRoutine(Routine routine, Segment segment = Segment::Update)
    {
        return _scheduler->RunRoutine(std::move(routine), segment);
    }
    void Kill(const RoutineHandle& handle) { _scheduler->Kill(handle); }

protected:
    void OnDestroy() override { _scheduler->KillAll(); }

private:
    std::unique_ptr<Scheduler> _scheduler;
};

} // namespace host
