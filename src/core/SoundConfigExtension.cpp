/*
 * Builds a resource path with the type's text as both folder and file name.
 */
#include "src/core/SoundConfigExtension.h"

#include "src/data/SoundConfig.h"

namespace prankcall {

std::string SoundConfigExtension::GetPrefabPath(const SoundConfig& config)
{
    const std::string typeName = ToString(config.type);
    std::string path = "Anims/" + typeName + "/" + typeName;
    // The id follows a space: id 3 ends the path in " 3".
    if (config.type == SoundType::FAKECALLVIDEO || config.type == SoundType::FAKEMESSAGE) {
        path += " " + std::to_string(config.id);
    }
    return path;
}

} // namespace prankcall
