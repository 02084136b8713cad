#pragma once

#include <memory>
#include <string>

namespace host {

// An audio clip: a name and a length; its content is data, not sound.
struct AudioClip {
    std::string name;
    double length = 0;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

inline AudioClipRef MakeClip(std::string name, double length)
{
    return std::make_shared<const AudioClip>(AudioClip { std::move(name), length });
}

} // namespace host
