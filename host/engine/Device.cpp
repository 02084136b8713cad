#include "host/engine/Device.h"

#include "host/engine/ProcessState.h"

#include <ctime>

namespace host {

namespace {

std::function<int32_t()>& Source()
{
    static std::function<int32_t()> source;
    return source;
}

const ResetRegistration reset { [] { Source() = nullptr; } };

} // namespace

int32_t Device::TickCount()
{
    if (Source()) {
        return Source()();
    }
    // Counted from the device's boot, suspended time included, not from the
    // process's start: a seed taken from it differs from one launch to the next.
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000U + static_cast<uint64_t>(now.tv_nsec) / 1000000U;
    return static_cast<int32_t>(static_cast<uint32_t>(milliseconds));
}

void Device::SetTickCount(std::function<int32_t()> source)
{
    Source() = std::move(source);
}

} // namespace host
