#pragma once

#include <exception>
#include <new>
#include <string_view>

namespace host {

// Runs one hook or callback of the engine. An exception ends only that hook:
// it is written to the host's error log and the frame goes on. Out of memory
// is not the hook's own failure: it goes on to the frame loop's caller. The
// name is a view, so that a hook named by a literal costs no string per call.
template<class F> void RunHook(std::string_view what, F&& hook);

void LogHookError(std::string_view what, const char* message);

template<class F> void RunHook(std::string_view what, F&& hook)
{
    try {
        hook();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        LogHookError(what, error.what());
    }
}

} // namespace host
