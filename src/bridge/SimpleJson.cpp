/*
 * Reads JSON text through Parser::Parse, answering an absent text without calling the parser.
 */
#include "src/bridge/SimpleJson.h"

#include "src/bridge/Parser.h"

namespace prankcall {

JsonValue SimpleJson::Deserialize(std::optional<std::string_view> json)
{
    if (!json) {
        return JsonValue();
    }
    return Parser::Parse(*json);
}

} // namespace prankcall
