#include "host/engine/ProcessState.h"

#include <vector>

namespace host {

namespace {

std::vector<std::function<void()>>& Resets()
{
    static std::vector<std::function<void()>> resets;
    return resets;
}

} // namespace

void ProcessState::RegisterReset(std::function<void()> reset)
{
    Resets().push_back(std::move(reset));
}

void ProcessState::ResetAll()
{
    // A copy: a reset may register another (a lazily made singleton slot).
    const auto resets = Resets();
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) {
        (*it)();
    }
}

} // namespace host
