// Feeds bytes to the save files' quick JSON reader. What it reads must be
// what nlohmann's reader gives for the same bytes, value and kind; what it
// does not read is left to nlohmann's. Any other outcome is a finding.
#include "host/json/PlainJsonReader.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool SameKinds(const nlohmann::json& a, const nlohmann::json& b)
{
    if (a.type() != b.type() || a != b) {
        return false;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameKinds(a[i], b[i])) {
                return false;
            }
        }
    } else if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!SameKinds(it.value(), b.at(it.key()))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto quick = host::PlainJsonReader::Read(text);
    if (!quick) {
        return 0;
    }
    const auto full = nlohmann::json::parse(text, nullptr, false);
    if (full.is_discarded() || !SameKinds(*quick, full)) {
        std::fprintf(stderr, "the quick reader disagrees with nlohmann's\n");
        std::abort();
    }
    return 0;
}
