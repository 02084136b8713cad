#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace prankcall {

// A 32-bit signed decimal integer with an optional sign and optional blanks
// (space, tab, line ends, vertical tab, form feed) around it; nothing else.
// The one reader of numbers that arrive as text from the native side: ad
// request codes and remote-configuration lists.
std::optional<int32_t> ReadDecimalInt32(std::string_view text);

} // namespace prankcall
