/*
 * Prints the broken condition, its place and the message to stderr, then aborts.
 */
#include "host/engine/Verify.h"

#include <cstdio>
#include <cstdlib>

namespace host::detail {

void VerifyFailed(const char* condition, std::string_view message, const char* file, int line, const char* function)
{
    // A string_view need not end in a null, so its size is passed as the precision.
    std::fprintf(stderr, "%s:%d: in %s: host invariant broken: %.*s (%s)\n", file, line, function,
        static_cast<int>(message.size()), message.data(), condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace host::detail
