/*
 * Cuts a deep link into views of the caller's text, copying characters only for log lines and the
 * returned code.
 */
#include "src/bridge/ReferralLink.h"

#include "host/engine/Log.h"

#include <vector>

namespace prankcall {

namespace {

// The result is never empty: n separators give n + 1 pieces, so "a//b" gives "a", "" and "b".
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Joined(std::string_view head, std::string_view tail)
{
    std::string text(head);
    text.append(tail);
    return text;
}

} // namespace

std::optional<std::string> ReadReferralCode(std::string_view url)
{
    const auto byColon = SplitKeepingEmpty(url, ':');
    if (byColon.size() < 2) {
        return std::nullopt;
    }
    host::Log::Info(Joined("DeepLinkHandle: splitUrl[1]: ", byColon[1]));
    const auto pieces = SplitKeepingEmpty(byColon[1], '/');
    for (const auto piece : pieces) {
        host::Log::Info(Joined("DeepLinkHandle: ", piece));
    }
    // The size test goes first because size() - 2 would wrap around for one piece. "app:
    if (pieces.size() < 2 || pieces[pieces.size() - 2] != "referral") {
        return std::nullopt;
    }
    // For a link ending in "referral/" this is empty, and the caller gets an empty string rather
    // than nullopt.
    const std::string_view refCode = pieces.back();
    host::Log::Info(Joined("DeepLinkHandle --> referral --> refCode: ", refCode));
    return std::string(refCode);
}

} // namespace prankcall
