#pragma once

#include <string>

namespace host {

// Media of the asset catalogue: described by key and size only.
struct VideoClip {
    std::string key;
    double length = 0; // seconds

    bool operator==(const VideoClip&) const = default;
};

// An audio clip: a name (its catalogue key) and a length; its content is
// data, not sound.
struct AudioClip {
    std::string name;
    double length = 0; // seconds
};

struct Sprite {
    std::string key;
    int width = 0;
    int height = 0;

    bool operator==(const Sprite&) const = default;
};

} // namespace host
