#pragma once

#include <string>

namespace prankcall {

struct SoundConfig;

class SoundConfigExtension {
public:
    // Resource path of the character's animation: "Anims/{type}/{type} {id}" for a
    // call or chat character, "Anims/{type}/{type}" for any other type.
    static std::string GetPrefabPath(const SoundConfig& config);
};

} // namespace prankcall
