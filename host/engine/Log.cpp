/*
 * Sends each log line to a list kept in memory, to standard error and to the registered listeners,
 * in that order, the first two depending on switches. One shared state holds it all: its mutex
 * guards the lines and switches, while the listener registry does its own locking. Counting and
 * searching read the kept lines, so they miss what was written while keeping was off.
 */
#include "host/engine/Log.h"

#include "host/engine/ListenerRegistry.h"
#include "host/engine/ProcessState.h"

#include <cstdio>
#include <mutex>

namespace host {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    bool keep = true;
    bool echo = false;
    ListenerRegistry<const LogLine&> listeners;
};

// Built on first use, so code running during static initialisation can already log.
LogState& State()
{
    static LogState state;
    return state;
}

// Listener ids go on counting across a reset, so an old id matches no later listener.
const ResetRegistration reset { [] {
    auto& state = State();
    {
        std::lock_guard lock(state.mutex);
        state.lines.clear();
        state.keep = true;
        state.echo = false;
    }
    // Outside the lock: it waits for listeners running on other threads.
    state.listeners.Clear();
} };

} // namespace

const char* ToString(LogLevel level)
{
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Info(std::string_view text)
{
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text)
{
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text)
{
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text)
{
    auto& state = State();
    LogLine line { level, std::string(text) };
    bool echo = false;
    {
        std::lock_guard lock(state.mutex);
        if (state.keep) {
            state.lines.push_back(line);
        }
        // Copied so that the output below runs without the lock.
        echo = state.echo;
    }
    if (echo) {
        std::fprintf(stderr, "[%s] %s\n", ToString(level), line.text.c_str());
    }
    // With the lock released, a listener may itself read or write the log without deadlock.
    state.listeners.Raise(line);
}

std::vector<LogLine> Log::Lines()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.lines;
}

void Log::Clear()
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.lines.clear();
}

std::size_t Log::Count(LogLevel level)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::size_t count = 0;
    for (const auto& line : state.lines) {
        count += line.level == level ? 1 : 0;
    }
    return count;
}

// Case matters, and an empty text matches once any line is kept.
bool Log::Contains(std::string_view text)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    for (const auto& line : state.lines) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::KeepLines(bool keep)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.keep = keep;
    // Shares the lock with the append in Write, so no line stays behind.
    if (!keep) {
        state.lines.clear();
    }
}

void Log::SetEcho(bool echo)
{
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = echo;
}

int Log::AddListener(Listener listener)
{
    return State().listeners.Add(std::move(listener));
}

void Log::RemoveListener(int id)
{
    State().listeners.Remove(id);
}

} // namespace host
