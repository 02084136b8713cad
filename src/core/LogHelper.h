#pragma once

#include "src/core/Color.h"

#include <string>
#include <string_view>

namespace prankcall {

// Text forms of the colour markup the host's log console understands.
class LogHelper {
public:
    // "<color={hex}>{text}</color>"
    static std::string AddColorTag(std::string_view text, std::string_view hexColor);
    // "#rrggbb" in lowercase; alpha is left out.
    static std::string ColorToHex(const Color32& color);
};

} // namespace prankcall
