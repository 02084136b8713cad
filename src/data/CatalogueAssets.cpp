/*
 * Ties each of three catalogue types to a converter that passes the host's parsed document and its
 * resource path to the matching FromJson reader; the path thereby becomes the source that opens
 * the reader's error messages.
 */
#include "src/data/CatalogueAssets.h"

#include "host/resources/Resources.h"
#include "src/data/CatalogueJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace prankcall {

void RegisterCatalogueAssets()
{
    host::Resources::RegisterDataType<SoundDatabase>(
        [](const nlohmann::json& data, const std::string& path) { return SoundDatabaseFromJson(data, path); });
    host::Resources::RegisterDataType<ModeSoundData>(
        [](const nlohmann::json& data, const std::string& path) { return ModeSoundDataFromJson(data, path); });
    host::Resources::RegisterDataType<BackgroundDatabase>(
        [](const nlohmann::json& data, const std::string& path) { return BackgroundDatabaseFromJson(data, path); });
}

} // namespace prankcall
