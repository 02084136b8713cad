#include "src/bridge/AutoLoadCollapsibleBanner.h"

#include "host/schedule/Scheduler.h"
#include "src/bridge/IZelvoBridge.h"
#include "src/core/GameSingleton.h"

namespace prankcall {

namespace {

constexpr std::string_view BridgeUser = "the collapsible banner";

} // namespace

void AutoLoadCollapsibleBanner::Start()
{
    LoadBanner();
}

void AutoLoadCollapsibleBanner::LoadBanner()
{
    const int period = GameSingleton::RequireBridge(BridgeUser).GetRemoteConfigIntValue(PERIOD_KEY);
    host::Scheduler::Default().RunRoutine(LoadBannerEnumerable(period));
}

host::Routine AutoLoadCollapsibleBanner::LoadBannerEnumerable(int time)
{
    // The routine runs on the shared scheduler and outlives its reloader: a
    // duplicate that started before its destroy took effect, or a reloader
    // destroyed during the wait, ends here.
    const host::Ref<AutoLoadCollapsibleBanner> self(this);
    co_await host::WaitForSeconds { static_cast<double>(time) };
    if (!self) {
        co_return;
    }
    GameSingleton::RequireBridge(BridgeUser).LoadCollapsibleBanner();
    self->LoadBanner();
}

} // namespace prankcall
