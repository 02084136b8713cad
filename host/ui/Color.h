#pragma once

#include <cmath>
#include <cstdint>

namespace host {

// A colour of four channels, each nominally 0 to 1 (white unless set).
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    // The host's equality: near enough counts as equal.
    friend bool operator==(const Color& lhs, const Color& rhs)
    {
        const float dr = lhs.r - rhs.r;
        const float dg = lhs.g - rhs.g;
        const float db = lhs.b - rhs.b;
        const float da = lhs.a - rhs.a;
        float distance = dr * dr;
        distance += dg * dg;
        distance += db * db;
        distance += da * da;
        return distance < 9.9999994e-11F;
    }

    // Channel by channel, bit for bit: the order of lookup tables, where near
    // enough does not do.
    struct ExactLess {
        bool operator()(const Color& lhs, const Color& rhs) const
        {
            if (lhs.r != rhs.r) {
                return lhs.r < rhs.r;
            }
            if (lhs.g != rhs.g) {
                return lhs.g < rhs.g;
            }
            if (lhs.b != rhs.b) {
                return lhs.b < rhs.b;
            }
            return lhs.a < rhs.a;
        }
    };
};

// A colour of four 8-bit channels.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const Color32&) const = default;
};

// The host's conversion of one channel: clamp to 0..1, scale by 255, round
// halves to even (0.5 gives 128).
inline uint8_t ToByteChannel(float value)
{
    if (!(value > 0.0F)) {
        return 0;
    }
    if (value >= 1.0F) {
        return 255;
    }
    const float scaled = value * 255.0F;
    const float lower = std::floor(scaled);
    const float fraction = scaled - lower;
    const bool lowerIsOdd = std::fmod(lower, 2.0F) != 0.0F;
    const bool up = fraction > 0.5F || (fraction == 0.5F && lowerIsOdd);
    return static_cast<uint8_t>(up ? lower + 1.0F : lower);
}

inline Color32 ToColor32(const Color& color)
{
    return { ToByteChannel(color.r), ToByteChannel(color.g), ToByteChannel(color.b), ToByteChannel(color.a) };
}

} // namespace host
