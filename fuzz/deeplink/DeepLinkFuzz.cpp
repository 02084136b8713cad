// Feeds any bytes to the deep-link reader as a link. A referral code it finds
// must be the last '/'-piece of the text between the first two ':', right
// after a "referral" piece, and so holds neither ':' nor '/'.
#include "host/engine/Log.h"
#include "src/bridge/ReferralLink.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Broken(const char* what, std::string_view text)
{
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const auto code = prankcall::ReadReferralCode(url);
    // The reader logs every piece; the host keeps log lines in memory.
    host::Log::Clear();
    if (!code) {
        return 0;
    }
    const std::size_t first = url.find(':');
    if (first == std::string_view::npos) {
        Broken("a code from a link without ':'", url);
    }
    std::string_view second = url.substr(first + 1);
    second = second.substr(0, second.find(':'));
    const std::string expectedEnd = "referral/" + *code;
    const bool whole = second == expectedEnd;
    const bool tail = second.size() > expectedEnd.size()
        && second.substr(second.size() - expectedEnd.size() - 1) == "/" + expectedEnd;
    if (code->find_first_of(":/") != std::string::npos || !(whole || tail)) {
        Broken("the code is not the piece after \"referral\"", url);
    }
    return 0;
}
