#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace prankcall {

// Remote-configuration integer lists: "1, 3,4" and the like.
class IntegerList {
public:
    // A 32-bit decimal integer with optional white space around it and a
    // leading sign; none for anything else, an empty text included. The
    // decimal reader of request codes (ReadDecimalInt32).
    static std::optional<int32_t> ParseInteger(std::string_view text);
    // The pieces between commas, empty ones kept: "1,,2" gives "1", "", "2".
    static std::vector<std::string_view> Split(std::string_view text);
    // The positions of a list of `count` entries that the text names, in text
    // order, repeats kept. The text is remote input: a piece that is not an
    // integer or names no entry is skipped with a warning that starts with
    // `key` and calls the list `listName`. An empty text names nothing.
    static std::vector<std::size_t> Positions(
        std::string_view text, std::size_t count, std::string_view key, std::string_view listName);
};

} // namespace prankcall
