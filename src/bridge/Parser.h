#pragma once

#include "src/bridge/JsonValue.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace prankcall {

// Reads one JSON value from the start of a text, leniently: it skips stray
// commas, turns what it cannot read into absent values and ignores anything
// after the value. It fails (std::runtime_error) when it must look past the end
// of the text, on a \u escape without four hexadecimal digits, and on nesting
// deeper than MAX_DEPTH arrays and objects.
class Parser {
public:
    enum class TOKEN {
        NONE = 0,
        CURLY_OPEN = 1,
        CURLY_CLOSE = 2,
        SQUARED_OPEN = 3,
        SQUARED_CLOSE = 4,
        COLON = 5,
        COMMA = 6,
        STRING = 7,
        NUMBER = 8,
        TRUE = 9,
        FALSE = 10,
        // NULL itself is a macro of the standard library.
        NULL_ = 11,
    };

    static constexpr std::string_view WHITE_SPACE = " \t\n\r";
    static constexpr std::string_view WORD_BREAK = " \t\n\r{}[],:\"";

    // The reader keeps its open arrays and objects on the heap, but destroying,
    // comparing and writing the value it gives recurse once per level: the
    // bound keeps text from the native side from exhausting a thread's stack.
    static constexpr std::size_t MAX_DEPTH = 256;

    // Strings of the text are taken as UTF-8; \u escapes become UTF-8, a
    // surrogate pair as one character, a lone surrogate as U+FFFD.
    static JsonValue Parse(std::string_view jsonString);

    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

private:
    // Character reader over the text; -1 stands for the end.
    class Reader {
    public:
        explicit Reader(std::string_view text)
            : _text(text)
        {
        }
        bool AtEnd() const { return _position == _text.size(); }
        int Peek() const { return AtEnd() ? -1 : static_cast<unsigned char>(_text[_position]); }
        int Read() { return AtEnd() ? -1 : static_cast<unsigned char>(_text[_position++]); }
        // The next byte; only where the text has not ended.
        unsigned char PeekByte() const { return static_cast<unsigned char>(_text[_position]); }
        std::size_t Position() const { return _position; }
        std::string_view Rest() const { return { _text.data() + _position, _text.size() - _position }; }
        void Skip(std::size_t count) { _position += count; }

    private:
        std::string_view _text;
        std::size_t _position = 0;
    };

    struct Slot;
    struct OpenValue;
    struct Scratch;

    Parser(std::string_view jsonString, Scratch& scratch)
        : json(jsonString)
        , _scratch(scratch)
    {
    }

    JsonValue ParseValue();
    void AddScalar(OpenValue& open, TOKEN token);
    void AddClosed(OpenValue& open, JsonValue&& value);
    void BindMember(OpenValue& object);
    std::size_t FindMember(OpenValue& object) const;
    void MemberAdded(OpenValue& object);
    static void Insert(std::vector<Slot>& slots, Slot slot);
    void Reindex(OpenValue& object);
    void Recycle(OpenValue& object);
    JsonValue Close(const OpenValue& open);
    void Drop(const OpenValue& open);
    JsonValue ParseScalar(TOKEN token);
    bool ReadOn(OpenValue& open, TOKEN& next, JsonValue& closed);
    bool ReadElements(OpenValue& array, TOKEN& next, JsonValue& closed);
    bool ReadMembers(OpenValue& object, TOKEN& next, JsonValue& closed);
    // The string's text: a view of the input when it holds no escape, else
    // of `buffer`, which it is decoded into.
    std::string_view ParseString(std::string& buffer);
    JsonValue ParseNumber();
    std::string_view NextWord();
    TOKEN NextToken();
    TOKEN WordToken();
    void SkipWhiteSpace();
    char32_t ReadHexUnit();
    [[noreturn]] void Fail(std::string_view what) const;

    Reader json;
    // The open arrays and objects and their children, innermost last.
    Scratch& _scratch;
};

} // namespace prankcall
