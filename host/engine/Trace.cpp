#include "host/engine/Trace.h"

#include "host/engine/ListenerRegistry.h"
#include "host/engine/ProcessState.h"

#include <mutex>

namespace host {

namespace {

struct TraceState {
    std::mutex mutex;
    std::vector<TraceEntry> entries;
    bool keep = true;
    ListenerRegistry<const TraceEntry&> listeners;
};

TraceState& State()
{
    static TraceState state;
    return state;
}

const ResetRegistration reset { [] {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        state.entries.clear();
        state.keep = true;
    }
    // Outside the lock: it waits for listeners running on other threads.
    state.listeners.Clear();
} };

} // namespace

void Trace::Add(std::string_view kind, std::string_view text)
{
    auto& state = State();
    TraceEntry entry { std::string(kind), std::string(text) };
    {
        std::lock_guard lock(state.mutex);
        if (state.keep) {
            state.entries.push_back(entry);
        }
    }
    state.listeners.Raise(entry);
}

std::vector<TraceEntry> Trace::Entries()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.entries;
}

void Trace::Clear()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.entries.clear();
}

void Trace::KeepEntries(bool keep)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.keep = keep;
    if (!keep) {
        state.entries.clear();
    }
}

int Trace::AddListener(std::function<void(const TraceEntry&)> listener)
{
    return State().listeners.Add(std::move(listener));
}

void Trace::RemoveListener(int id)
{
    State().listeners.Remove(id);
}

} // namespace host
