#include "host/engine/HookGuard.h"

#include "host/engine/Log.h"

namespace host {

void LogHookError(const std::string& what, const char* message)
{
    Log::Error("Exception in " + what + ": " + message);
}

} // namespace host
