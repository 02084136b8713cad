#include "host/engine/Device.h"

#include "host/engine/ProcessState.h"

#include <chrono>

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
    static const auto start = std::chrono::steady_clock::now();
    const auto elapsed
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return static_cast<int32_t>(static_cast<uint32_t>(elapsed.count()));
}

void Device::SetTickCount(std::function<int32_t()> source)
{
    Source() = std::move(source);
}

} // namespace host
