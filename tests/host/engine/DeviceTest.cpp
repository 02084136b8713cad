#include "host/engine/Device.h"

#include "tests/support/HostTest.h"

#include <cstdint>
#include <fstream>

namespace {

class DeviceTest : public testing_support::HostTest { };

// The system's own count of the time since boot, in milliseconds, wrapped to
// 32 bits as the tick count is.
uint32_t UptimeMilliseconds()
{
    double seconds = 0;
    std::ifstream("/proc/uptime") >> seconds;
    return static_cast<uint32_t>(static_cast<uint64_t>(seconds * 1000.0));
}

TEST_F(DeviceTest, TheRealTickCountCountsFromTheDevicesBootNotFromTheProcesssStart)
{
    const int64_t before = UptimeMilliseconds();
    const int64_t ticks = static_cast<uint32_t>(host::Device::TickCount());
    const int64_t after = UptimeMilliseconds();
    ASSERT_GT(before, 0);
    // /proc/uptime has a resolution of 10 ms.
    EXPECT_GE(ticks, before - 20);
    EXPECT_LE(ticks, after + 20);
}

} // namespace
