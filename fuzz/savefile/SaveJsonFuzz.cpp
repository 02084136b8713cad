// Feeds bytes to the save files' quick JSON reader. What it reads must be
// what nlohmann's reader gives for the same bytes, value and kind; what it
// does not read is left to nlohmann's. Any other outcome is a finding.
#include "host/json/PlainJsonReader.h"
#include "tests/support/JsonKinds.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto quick = host::PlainJsonReader::Read(text);
    if (!quick) {
        return 0;
    }
    const auto full = nlohmann::json::parse(text, nullptr, false);
    if (full.is_discarded() || !testing_support::SameKinds(*quick, full)) {
        std::fprintf(stderr, "the quick reader disagrees with nlohmann's\n");
        std::abort();
    }
    return 0;
}
