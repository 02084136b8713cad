#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace prankcall {

// The referral code of a deep link, writing the link's pieces to the host's
// log on the way: of the text between the first and the second ':', split at
// '/', the last piece when the one before it is "referral".
std::optional<std::string> ReadReferralCode(std::string_view url);

} // namespace prankcall
