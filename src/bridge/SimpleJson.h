#pragma once

#include "src/bridge/JsonValue.h"
#include "src/bridge/Serializer.h"

#include <optional>
#include <string>
#include <string_view>

namespace prankcall {

// Facade over the writer and the reader of JSON text.
class SimpleJson {
public:
    SimpleJson() = delete;

    template<typename T> static std::string Serialize(const T& value) { return Serializer::Serialize(value); }

    // The absent value for an absent text, otherwise what Parser::Parse gives
    // (and it fails the same way).
    static JsonValue Deserialize(std::optional<std::string_view> json);
};

} // namespace prankcall
