#pragma once

namespace host {

// A colour of a UI element, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    bool operator==(const Color&) const = default;
};

} // namespace host
