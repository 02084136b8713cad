#include "src/bridge/AutoLoadCollapsibleBanner.h"

#include "host/schedule/Scheduler.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/GameSingleton.h"

#include <stdexcept>

namespace prankcall {

namespace {

IZelvoBridge& Bridge()
{
    IZelvoBridge* bridge = GameSingleton::Instance().NativeBridge();
    if (bridge == nullptr) {
        throw std::logic_error("the root object has no bridge for the collapsible banner");
    }
    return *bridge;
}

} // namespace

void AutoLoadCollapsibleBanner::Start()
{
    // A duplicate made where starts run in the frame it came alive (another
    // start hook, a queued action) is still waiting for its destroy here.
    if (GetGameObject().IsDestroyRequested()) {
        return;
    }
    LoadBanner();
}

void AutoLoadCollapsibleBanner::LoadBanner()
{
    const int period = Bridge().GetRemoteConfigIntValue(PERIOD_KEY);
    host::Scheduler::Default().RunRoutine(LoadBannerEnumerable(period));
}

host::Routine AutoLoadCollapsibleBanner::LoadBannerEnumerable(int time)
{
    // The routine runs on the shared scheduler: it must not touch a reloader
    // that was destroyed during the wait.
    const host::Ref<AutoLoadCollapsibleBanner> self(this);
    co_await host::WaitForSeconds { static_cast<double>(time) };
    if (!self) {
        co_return;
    }
    Bridge().LoadCollapsibleBanner();
    self->LoadBanner();
}

} // namespace prankcall
