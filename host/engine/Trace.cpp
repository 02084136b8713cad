/*
 * Passes each entry to the listeners first and then, under one mutex, either to the store or into
 * the trace's own vector. The mutex guards the vector and the store but is not held while
 * listeners run.
 */
#include "host/engine/Trace.h"

#include "host/engine/ListenerRegistry.h"
#include "host/engine/ProcessState.h"

#include <mutex>

namespace host {

namespace {

struct TraceState {
    std::mutex mutex;
    std::vector<TraceEntry> entries;
    Trace::Store store;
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
        state.store = nullptr;
    }
    // Outside the lock: it waits for listeners running on other threads.
    state.listeners.Clear();
} };

} // namespace

void Trace::Add(std::string_view kind, std::string_view text)
{
    Add(TraceEntry { std::string(kind), std::string(text) });
}

void Trace::Add(TraceEntry entry)
{
    auto& state = State();
    // Raised before the lock is taken, so a listener may itself call Add or Entries without
    // deadlocking on the mutex.
    state.listeners.Raise(entry);
    std::lock_guard lock(state.mutex);
    if (state.store) {
        state.store(std::move(entry));
    } else {
        state.entries.push_back(std::move(entry));
    }
}

std::vector<TraceEntry> Trace::Entries()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // The copy is made while the lock is held, so the caller's entries don't change under later
    // calls to Add.
    return state.entries;
}

void Trace::Clear()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.entries.clear();
}

void Trace::SetStore(Store store)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.store = std::move(store);
}

int Trace::AddListener(Listener listener)
{
    return State().listeners.Add(std::move(listener));
}

void Trace::RemoveListener(int id)
{
    State().listeners.Remove(id);
}

} // namespace host
