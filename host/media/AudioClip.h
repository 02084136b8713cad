/*
 * Builds shared, read-only audio clips: copies of a handle refer to one clip, freed with the last.
 */
#pragma once

#include "host/assets/Media.h"

#include <memory>
#include <string>

namespace host {

using AudioClipRef = std::shared_ptr<const AudioClip>;

inline AudioClipRef MakeClip(std::string name, double length)
{
    return std::make_shared<const AudioClip>(AudioClip { std::move(name), length });
}

} // namespace host
