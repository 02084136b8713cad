#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace host {

// A quick reader of the JSON that the app's own files hold: objects, arrays,
// integers of up to 18 digits, numbers with a fraction or an exponent, true,
// false, null and strings of well-formed UTF-8 without escapes or control
// characters. It gives what nlohmann::json::parse gives for such a text, and
// nothing for any other text (invalid JSON included), which is then left to
// nlohmann's reader with its own results and errors.
class PlainJsonReader {
public:
    static std::optional<nlohmann::json> Read(std::string_view text);

    // What nlohmann::json::parse(text) gives, its exceptions included (a
    // parse_error, or out_of_range for a number past the double's range),
    // read quickly where the text is plain.
    static nlohmann::json Parse(std::string_view text);

    // A pull walk for callers that build their own records from a text of a
    // shape they know, without JSON values. Each step passes the blanks
    // before what it takes, and takes nothing when anything else comes next.
    explicit PlainJsonReader(std::string_view text)
        : _at(text.data())
        , _end(text.data() + text.size())
    {
    }

    bool Take(char c);
    // A string as Read takes it; its text is a view into the reader's text.
    bool TakeString(std::string_view& text);
    bool AtEnd();

private:
    bool Value(nlohmann::json& value, int depth);
    bool Object(nlohmann::json& value, int depth);
    bool Array(nlohmann::json& value, int depth);
    // Past an object's or an array's opening bracket and the blanks after
    // it; true when `close` comes next, which it then passes too.
    bool OpenEmpty(char close);
    // Past the comma or the `close` (then `closed`) that follows a member or
    // an element, and the blanks after it; false on anything else.
    bool Separator(char close, bool& closed);
    bool String(std::string_view& text);
    bool Number(nlohmann::json& value);
    bool Fraction(const char* start, nlohmann::json& value);
    bool Word(std::string_view word);
    void SkipBlanks();
    // Past one UTF-8 sequence that starts with a byte above 0x7F, if it is
    // well formed.
    bool MultiByte();

    const char* _at;
    const char* _end;
};

} // namespace host
