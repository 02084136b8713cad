#pragma once

#include <string>

namespace prankcall {

// The shape of a referral answer; the app neither builds nor reads one.
struct ReferralResponse {
    std::string code;
    std::string link;
};

} // namespace prankcall
