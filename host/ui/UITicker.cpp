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
};

struct TickerState {
    std::vector<Entry> entries;
    int hook = 0;
};

TickerState& State()
{
    static TickerState state;
    return state;
}

// The engine's reset drops its frame hooks, so the hook is made anew after one.
const ResetRegistration reset { [] { State() = TickerState {}; } };

void TickAll()
{
    auto& state = State();
    // Elements that become busy during this pass wait for the next frame.
    const std::size_t count = state.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = state.entries[i];
        if (!entry.life.expired() && entry.ticked->NeedsTick()) {
            entry.ticked->Tick();
        }
    }
    std::erase_if(state.entries, [](const Entry& entry) { return entry.life.expired() || !entry.ticked->NeedsTick(); });
}

} // namespace

void StartTicking(const Object& owner, Ticked& ticked)
{
    auto& state = State();
    const bool listed = std::any_of(state.entries.begin(), state.entries.end(),
        [&](const Entry& entry) { return entry.ticked == &ticked && !entry.life.expired(); });
    if (!listed) {
        state.entries.push_back(Entry { owner.LifeToken(), &ticked });
    }
    if (state.hook == 0) {
        state.hook = Engine::AddFrameHook(FramePhase::Regular, TickAll);
    }
}

} // namespace host::detail
