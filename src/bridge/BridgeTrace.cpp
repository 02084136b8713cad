#include "src/bridge/BridgeTrace.h"

#include "host/engine/Trace.h"

namespace prankcall {

std::string BridgeTrace::Join(std::string_view operation, std::initializer_list<std::string> arguments)
{
    std::string text(operation);
    text.push_back('(');
    bool first = true;
    for (const auto& argument : arguments) {
        if (!first) {
            text.append(", ");
        }
        first = false;
        text.append(argument);
    }
    text.push_back(')');
    return text;
}

void BridgeTrace::Record(const std::string& text)
{
    host::Trace::Add(KIND, text);
}

} // namespace prankcall
