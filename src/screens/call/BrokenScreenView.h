#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/schedule/Routine.h"

namespace host {
class Timing;
} // namespace host

namespace prankcall {

// The screen-crack picture: each time its object is enabled it stays for two
// seconds, then goes back to the object pool. Disabling it earlier cancels
// the return.
class BrokenScreenView : public host::Component {
public:
    static constexpr float SHOW_SECONDS = 2.0F;

    host::Ref<host::Timing> _timing;
    host::RoutineHandle _timeOffObj;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    host::Routine TimeOff();
};

} // namespace prankcall
