// Feeds bytes to the character record's straight reader. A text it takes must
// be valid JSON that from_json reads as the same record; any other outcome is
// a finding. What it does not take goes the JSON way, which the load fuzzer
// covers.
#include "src/data/LocalRecordFile.h"
#include "src/data/SaveGameData.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    prankcall::LocalRecord<prankcall::SaveGameData> straight;
    if (!ReadSaveText(text, straight)) {
        return 0;
    }
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        std::fprintf(stderr, "the straight reader took text that is not JSON\n");
        std::abort();
    }
    try {
        if (json.get<prankcall::LocalRecord<prankcall::SaveGameData>>().record != straight.record) {
            std::fprintf(stderr, "the straight reader disagrees with from_json\n");
            std::abort();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the straight reader took text that from_json refuses: %s\n", error.what());
        std::abort();
    }
    return 0;
}
