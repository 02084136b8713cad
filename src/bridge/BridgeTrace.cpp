#include "src/bridge/BridgeTrace.h"

#include "host/engine/Trace.h"

#include <array>
#include <utility>

namespace prankcall {

namespace {

// Operations whose first argument is an access token: the trace is read by
// people and kept in logs, so it shows only the token's length, as the
// login callbacks' log lines do.
constexpr std::array<std::string_view, 3> kTokenFirst { "GetUserInfo", "RefCheckIn", "JoinCampaign" };

bool TakesToken(std::string_view operation)
{
    for (const std::string_view name : kTokenFirst) {
        if (name == operation) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string BridgeTrace::Join(std::string_view operation, std::initializer_list<std::string> arguments)
{
    std::string text(operation);
    text.push_back('(');
    const bool token = TakesToken(operation);
    bool first = true;
    for (const auto& argument : arguments) {
        if (!first) {
            text.append(", ");
        }
        text.append(first && token ? "length: " + std::to_string(argument.size()) : argument);
        first = false;
    }
    text.push_back(')');
    return text;
}

void BridgeTrace::Record(std::string text)
{
    host::Trace::Add(host::TraceEntry { std::string(KIND), std::move(text) });
}

} // namespace prankcall
