#pragma once

#include "src/data/BackgroundRecords.h"
#include "src/data/SoundConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string_view>

namespace prankcall {

// Reading the catalogue assets from their JSON form. Every field of a record
// is required under its record name; enumerations are written as their
// enumerator names ("FAKECALLVIDEO", "SantaClaus"); pictures are asset keys,
// "" for none. Unknown fields are ignored.
//
// Failures throw std::runtime_error naming the source and the field, e.g.
// "Database/SoundDatabase: fakeVideoCallData[3].unlock: missing".

// `source` starts every error message (the catalogue's resource path).
SoundDatabase ParseSoundDatabase(std::string_view text, std::string_view source);
ModeSoundData ParseModeSoundData(std::string_view text, std::string_view source);
BackgroundDatabase ParseBackgroundDatabase(std::string_view text, std::string_view source);

// The same from a document already read, as the resource loader holds it.
SoundDatabase SoundDatabaseFromJson(const nlohmann::json& root, std::string_view source);
ModeSoundData ModeSoundDataFromJson(const nlohmann::json& root, std::string_view source);
BackgroundDatabase BackgroundDatabaseFromJson(const nlohmann::json& root, std::string_view source);

// The file that holds a catalogue resource: "<assetsDir>/<resourcePath>.json".
std::filesystem::path CatalogueFile(const std::filesystem::path& assetsDir, std::string_view resourcePath);

// Read the catalogue at its resource path (GameConstants) under `assetsDir`.
// `target` is assigned only once the whole file has been read, so a failure
// leaves what was loaded before untouched.
void LoadSoundDatabase(const std::filesystem::path& assetsDir, SoundDatabase& target);
void LoadModeSoundData(const std::filesystem::path& assetsDir, ModeSoundData& target);
void LoadBackgroundDatabase(const std::filesystem::path& assetsDir, BackgroundDatabase& target);

} // namespace prankcall
