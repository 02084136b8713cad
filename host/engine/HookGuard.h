#pragma once

#include <exception>
#include <string>

namespace host {

// Runs one hook or callback of the engine. An exception ends only that hook:
// it is written to the host's error log and the frame goes on.
template<class F> void RunHook(const std::string& what, F&& hook);

void LogHookError(const std::string& what, const char* message);

template<class F> void RunHook(const std::string& what, F&& hook)
{
    try {
        hook();
    } catch (const std::exception& error) {
        LogHookError(what, error.what());
    }
}

} // namespace host
