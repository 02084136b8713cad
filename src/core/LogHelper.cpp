/*
 * Builds colour markup by plain joining; the text is not escaped.
 */
#include "src/core/LogHelper.h"

namespace prankcall {

std::string LogHelper::AddColorTag(std::string_view text, std::string_view hexColor)
{
    std::string tagged;
    // 16 is the length of the fixed parts: 7 for "<color=", 1 for ">" and 8 for "</color>".
    tagged.reserve(text.size() + hexColor.size() + 16);
    tagged.append("<color=").append(hexColor).append(">").append(text).append("</color>");
    return tagged;
}

std::string LogHelper::ColorToHex(const Color32& color)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex = "#";
    for (const uint8_t channel : { color.r, color.g, color.b }) {
        // High half first: 235 is 0xEB and gives "eb".
        hex.push_back(digits[channel >> 4]);
        hex.push_back(digits[channel & 0x0F]);
    }
    return hex;
}

} // namespace prankcall
