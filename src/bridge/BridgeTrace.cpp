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

std::string BridgeTrace::Join(std::string_view operation, std::initializer_list<std::string_view> arguments)
{
    const bool token = TakesToken(operation);
    const std::string tokenLength
        = token && arguments.size() > 0 ? "length: " + std::to_string(arguments.begin()->size()) : std::string();
    // One allocation for the whole text.
    std::size_t size = operation.size() + 2 + tokenLength.size();
    for (const std::string_view argument : arguments) {
        size += argument.size() + 2;
    }
    std::string text;
    text.reserve(size);
    text.append(operation).push_back('(');
    bool first = true;
    for (const std::string_view argument : arguments) {
        if (!first) {
            text.append(", ");
        }
        text.append(first && token ? std::string_view(tokenLength) : argument);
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
