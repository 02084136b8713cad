#pragma once

#include <string_view>

// The fail-fast tier: an invariant of the host itself that does not hold is a
// fault of the host, not an error the app can meet or recover from, so it
// prints where it broke and aborts, in every build. The message is made only
// when the invariant does not hold. Errors the app can meet
// (a missing template, a bad file) stay exceptions.
//
//     HOST_VERIFY(found != list.end(), "object not found in its owner");
#define HOST_VERIFY(condition, message)                                                                                \
    ((condition) ? static_cast<void>(0)                                                                                \
                 : ::host::detail::VerifyFailed(                                                                       \
                     #condition, (message), __FILE__, __LINE__, static_cast<const char*>(__func__)))

namespace host::detail {

[[noreturn]] void VerifyFailed(
    const char* condition, std::string_view message, const char* file, int line, const char* function);

} // namespace host::detail
