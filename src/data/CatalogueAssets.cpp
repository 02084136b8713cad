#include "src/data/CatalogueAssets.h"

#include "host/resources/Resources.h"
#include "src/data/CatalogueJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace prankcall {

void RegisterCatalogueAssets()
{
    // The readers take text, so that their errors read the same for a file
    // and for a resource.
    host::Resources::RegisterDataType<SoundDatabase>(
        [](const nlohmann::json& data, const std::string& path) { return ParseSoundDatabase(data.dump(), path); });
    host::Resources::RegisterDataType<ModeSoundData>(
        [](const nlohmann::json& data, const std::string& path) { return ParseModeSoundData(data.dump(), path); });
    host::Resources::RegisterDataType<BackgroundDatabase>(
        [](const nlohmann::json& data, const std::string& path) { return ParseBackgroundDatabase(data.dump(), path); });
}

} // namespace prankcall
