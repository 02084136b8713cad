/*
 * Turns comma-separated text into checked list positions: Positions cuts it with Split, reads each
 * piece with ParseInteger and keeps those within the list. A bad piece costs only itself, not the
 * rest of the text.
 */
#include "src/core/IntegerList.h"

#include "host/engine/Log.h"
#include "src/core/DecimalText.h"

#include <string>

namespace prankcall {

std::optional<int32_t> IntegerList::ParseInteger(std::string_view text)
{
    return ReadDecimalInt32(text);
}

// The pieces are views into the caller's text, which must outlive them.
std::vector<std::string_view> IntegerList::Split(std::string_view text)
{
    std::vector<std::string_view> pieces;
    while (true) {
        const auto comma = text.find(',');
        // Without a further comma the length is npos, and substr then takes the whole remainder.
        pieces.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(comma + 1);
    }
}

std::vector<std::size_t> IntegerList::Positions(
    std::string_view text, std::size_t count, std::string_view key, std::string_view listName)
{
    std::vector<std::size_t> positions;
    // Split would return one empty piece here and cause a needless warning.
    if (text.empty()) {
        return positions;
    }
    for (const std::string_view piece : Split(text)) {
        const auto position = ParseInteger(piece);
        if (!position) {
            host::Log::Warning(std::string(key) + ": \"" + std::string(piece) + "\" is not an integer; skipped");
        } else if (*position < 0 || static_cast<std::size_t>(*position) >= count) {
            host::Log::Warning(std::string(key) + ": position " + std::to_string(*position) + " is outside the "
                + std::string(listName) + " of " + std::to_string(count) + " entries; skipped");
        } else {
            positions.push_back(static_cast<std::size_t>(*position));
        }
    }
    return positions;
}

} // namespace prankcall
