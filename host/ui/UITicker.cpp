#include "host/ui/UITicker.h"

#include "host/engine/Engine.h"
#include "host/engine/Object.h"
#include "host/engine/ProcessState.h"

#include <algorithm>
#include <vector>

namespace host::detail {

namespace {

struct Entry {
    std::weak_ptr<const void> life;
    Ticked* ticked;
    double next; // its next tick as last asked
};

struct TickerState {
    std::vector<Entry> entries;
    // The earliest next tick of the list.
    double next = NoTick;
    int hook = 0;
};

// Constant-initialized, so that the frame hook reads it without a guard.
constinit TickerState tickerState;

TickerState& State()
{
    return tickerState;
}

// The engine's reset drops its frame hooks, so the hook is made anew after one.
const ResetRegistration reset { [] { State() = TickerState {}; } };

// Kept out of TickAll, which most frames leave at once.
[[gnu::noinline]] void TickDue(TickerState& state, double now)
{
    // Elements that become busy during this pass wait for the next frame.
    const std::size_t count = state.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = state.entries[i];
        if (!IsTickDue(now, entry.next) || entry.life.expired()) {
            continue;
        }
        // Ticking may grow the list.
        Ticked* ticked = entry.ticked;
        if (IsTickDue(now, ticked->NextTick())) {
            ticked->Tick();
        }
    }
    // Asks again every element that was due or was asked to tick; the others
    // keep their time.
    double next = NoTick;
    std::erase_if(state.entries, [&](Entry& entry) {
        if (IsTickDue(now, entry.next)) {
            if (entry.life.expired()) {
                return true;
            }
            entry.next = entry.ticked->NextTick();
            if (entry.next == NoTick) {
                return true;
            }
        }
        next = std::min(next, entry.next);
        return false;
    });
    state.next = next;
}

void TickAll()
{
    auto& state = State();
    if (state.entries.empty()) {
        return;
    }
    const double now = Engine::Time();
    if (IsTickDue(now, state.next)) {
        TickDue(state, now);
    }
}

} // namespace

void StartTicking(const Object& owner, Ticked& ticked)
{
    auto& state = State();
    const auto listed = std::find_if(state.entries.begin(), state.entries.end(),
        [&](const Entry& entry) { return entry.ticked == &ticked && !entry.life.expired(); });
    if (listed != state.entries.end()) {
        listed->next = EveryFrame;
    } else {
        state.entries.push_back(Entry { owner.LifeToken(), &ticked, EveryFrame });
    }
    state.next = EveryFrame;
    if (state.hook == 0) {
        state.hook = Engine::AddFrameHook(FramePhase::Regular, TickAll);
    }
}

} // namespace host::detail
