// Feeds any bytes, as a remote-configuration list, to the reader of the
// hidden positions and of the rewarded-video positions. Every position it
// gives must lie in the list, and there must be one per piece that reads as
// an integer in range, in the order of the pieces.
#include "host/engine/Log.h"
#include "src/core/IntegerList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t ListSize = 34;

[[noreturn]] void Broken(const char* what, std::string_view text)
{
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto positions = prankcall::IntegerList::Positions(text, ListSize, "fuzz", "list");
    host::Log::Clear();
    std::size_t next = 0;
    if (!text.empty()) {
        for (const std::string_view piece : prankcall::IntegerList::Split(text)) {
            const auto value = prankcall::IntegerList::ParseInteger(piece);
            if (!value || *value < 0 || static_cast<std::size_t>(*value) >= ListSize) {
                continue;
            }
            if (next >= positions.size() || positions[next] != static_cast<std::size_t>(*value)) {
                Broken("a position in range was lost or reordered", text);
            }
            ++next;
        }
    }
    if (next != positions.size()) {
        Broken("a position came from no piece", text);
    }
    for (const std::size_t position : positions) {
        if (position >= ListSize) {
            Broken("a position outside the list", text);
        }
    }
    return 0;
}
