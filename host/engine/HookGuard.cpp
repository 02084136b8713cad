/*
 * Writes a failed hook's name and exception message as one error line.
 */
#include "host/engine/HookGuard.h"

#include "host/engine/Log.h"

#include <string>

namespace host {

void LogHookError(std::string_view what, const char* message)
{
    Log::Error("Exception in " + std::string(what) + ": " + message);
}

} // namespace host
