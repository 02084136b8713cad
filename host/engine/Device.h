#pragma once

#include <cstdint>
#include <functional>

namespace host {

// The device's own clocks. Injectable, so that runs can be reproduced.
class Device {
public:
    // Milliseconds since the device started, as a signed 32-bit value.
    static int32_t TickCount();
    // Replaces the tick source; an empty function restores the real one.
    static void SetTickCount(std::function<int32_t()> source);
};

} // namespace host
