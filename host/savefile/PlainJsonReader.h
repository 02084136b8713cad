#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace host {

// A quick reader of the JSON that the save files hold: objects, arrays,
// integers of up to 18 digits, true, false, null and strings of printable
// ASCII without escapes. It gives what nlohmann::json::parse gives for such a
// text, and nothing for any other text (invalid JSON included), which is then
// left to nlohmann's reader with its own results and errors.
class PlainJsonReader {
public:
    static std::optional<nlohmann::json> Read(std::string_view text);

private:
    explicit PlainJsonReader(std::string_view text)
        : _at(text.data())
        , _end(text.data() + text.size())
    {
    }

    bool Value(nlohmann::json& value, int depth);
    bool Object(nlohmann::json& value, int depth);
    bool Array(nlohmann::json& value, int depth);
    bool String(std::string_view& text);
    bool Integer(nlohmann::json& value);
    bool Word(std::string_view word);
    void SkipBlanks();

    const char* _at;
    const char* _end;
};

} // namespace host
