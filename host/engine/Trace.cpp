#include "host/engine/Trace.h"

#include "host/engine/ProcessState.h"

#include <map>
#include <mutex>

namespace host {

namespace {

struct TraceState {
    std::mutex mutex;
    std::vector<TraceEntry> entries;
    std::map<int, std::function<void(const TraceEntry&)>> listeners;
    int next = 1;
    bool keep = true;
};

TraceState& State()
{
    static TraceState state;
    return state;
}

const ResetRegistration reset { [] {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.entries.clear();
    state.listeners.clear();
    state.keep = true;
} };

} // namespace

void Trace::Add(std::string_view kind, std::string_view text)
{
    auto& state = State();
    TraceEntry entry { std::string(kind), std::string(text) };
    std::vector<std::function<void(const TraceEntry&)>> listeners;
    {
        std::lock_guard lock(state.mutex);
        if (state.keep) {
            state.entries.push_back(entry);
        }
        for (const auto& [id, listener] : state.listeners) {
            listeners.push_back(listener);
        }
    }
    for (const auto& listener : listeners) {
        listener(entry);
    }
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
    auto& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.next++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void Trace::RemoveListener(int id)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.listeners.erase(id);
}

} // namespace host
