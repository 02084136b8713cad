#pragma once

#include "host/assets/Media.h"
#include "src/data/SoundConfig.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {
class GameObject;
class Image;
} // namespace host

namespace prankcall {

class PositionBaseOnBannerType;

// Small steps the three call screens share.
namespace call_screens {

// What the call screens name when the root object has no bridge.
constexpr std::string_view BridgeUser = "the call screens";

bool RemoteBool(std::string_view key);
int RemoteInt(std::string_view key);

// The character's avatar: its cartoon picture when it has one and
// "avatar_type" is on, else its button picture; none for an empty key.
std::optional<host::Sprite> AvatarOf(const SoundConfig& config);
// The key of the blurred background: "bgPath" + id, plus "cartoon" for a
// character with a cartoon while "avatar_type" is on.
std::string BackgroundKeyOf(const SoundConfig& config, bool avatarType);
// "key_FAKECALLVIDEO_" + id.
std::string NameTermOf(const SoundConfig& config);
// The character's call clip: "Videos/Video_" + id.
std::string CallClipPath(const SoundConfig& config);

// Shows the first child of a decorated picture exactly when `seasonal`.
void ShowDecoration(host::Image* picture, bool seasonal);

// Where a call screen's ads go: its banner, the lower panel placed by the
// banner's kind and, when `freeRectKey` is on remotely, the free rectangle ad
// at `freeRectOffset` with the upper group moved to make room for it.
struct AdLayout {
    int32_t screenId = 0;
    std::string_view freeRectKey;
    int32_t freeRectOffset = 0;
    float topWithFreeRect = 0;
    float topWithoutFreeRect = 0;
};
void LayOutAds(const AdLayout& layout, PositionBaseOnBannerType* bottomView, host::GameObject* topUIGroup);

} // namespace call_screens

} // namespace prankcall
