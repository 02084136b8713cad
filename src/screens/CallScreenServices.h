#pragma once

#include "host/assets/Media.h"
#include "src/data/SoundConfig.h"

#include <optional>
#include <string>

namespace host {
class GameObject;
class Image;
} // namespace host

namespace prankcall {

class IZelvoBridge;

// Small steps the three call screens share.
namespace call_screens {

// The root object's bridge; std::logic_error when it has none.
IZelvoBridge& Bridge();
bool RemoteBool(const std::string& key);
int RemoteInt(const std::string& key);

// The character's avatar: its cartoon picture when it has one and
// "avatar_type" is on, else its button picture; none for an empty key.
std::optional<host::Sprite> AvatarOf(const SoundConfig& config);
// The key of the blurred background: "bgPath" + id, plus "cartoon" for a
// character with a cartoon while "avatar_type" is on.
std::string BackgroundKeyOf(const SoundConfig& config, bool avatarType);
// "key_FAKECALLVIDEO_" + id.
std::string NameTermOf(const SoundConfig& config);

// Shows the first child of a decorated picture exactly when `seasonal`.
void ShowDecoration(host::Image* picture, bool seasonal);

} // namespace call_screens

} // namespace prankcall
