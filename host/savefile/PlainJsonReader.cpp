/*
 * Parses JSON text in one forward pass by recursive descent. Value picks a reader from the next
 * character, and Object and Array call Value again for what they contain. They all move one shared
 * cursor, _at, and on success leave it just past what they consumed. The first thing outside the
 * supported subset makes every level return false, without rewinding or clearing what was built,
 * and Read then drops the partial value.
 */
#include "host/savefile/PlainJsonReader.h"

#include <cstdint>
#include <string>

namespace host {

namespace {

// Deeper text goes to nlohmann's reader, which has no bound of its own.
constexpr int MaxDepth = 64;
// Any integer of this many digits fits 64 bits, signed or not.
constexpr int MaxDigits = 18;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::optional<nlohmann::json> PlainJsonReader::Read(std::string_view text)
{
    PlainJsonReader reader(text);
    nlohmann::json value;
    reader.SkipBlanks();
    if (!reader.Value(value, 0)) {
        return std::nullopt;
    }
    reader.SkipBlanks();
    // Text after the value refuses the whole input: with "1 2" the cursor stops at the 2.
    if (reader._at != reader._end) {
        return std::nullopt;
    }
    return value;
}

void PlainJsonReader::SkipBlanks()
{
    while (_at != _end && IsBlank(*_at)) {
        ++_at;
    }
}

bool PlainJsonReader::Value(nlohmann::json& value, int depth)
{
    if (_at == _end) {
        return false;
    }
    switch (*_at) {
    case '{':
        // depth counts the containers already open: the 64th nested one is entered at 63 and a
        // 65th is refused at 64, which bounds the recursion.
        return depth < MaxDepth && Object(value, depth + 1);
    case '[':
        return depth < MaxDepth && Array(value, depth + 1);
    case '"': {
        std::string_view text;
        if (!String(text)) {
            return false;
        }
        value = std::string(text);
        return true;
    }
    case 't':
        value = true;
        return Word("true");
    case 'f':
        value = false;
        return Word("false");
    case 'n':
        value = nullptr;
        return Word("null");
    default:
        return Integer(value);
    }
}

bool PlainJsonReader::Object(nlohmann::json& value, int depth)
{
    ++_at;
    value = nlohmann::json::object();
    auto& members = value.get_ref<nlohmann::json::object_t&>();
    SkipBlanks();
    if (_at != _end && *_at == '}') {
        ++_at;
        return true;
    }
    // Each pass needs a name, also after a comma, so the closing brace in {"a":1,} fails the quote
    // test.
    while (true) {
        std::string_view name;
        if (_at == _end || *_at != '"' || !String(name)) {
            return false;
        }
        SkipBlanks();
        if (_at == _end || *_at != ':') {
            return false;
        }
        ++_at;
        SkipBlanks();
        nlohmann::json member;
        if (!Value(member, depth)) {
            return false;
        }
        // A repeated name keeps its last value, as nlohmann's reader does.
        members.insert_or_assign(std::string(name), std::move(member));
        SkipBlanks();
        if (_at == _end) {
            return false;
        }
        if (*_at == '}') {
            ++_at;
            return true;
        }
        if (*_at != ',') {
            return false;
        }
        ++_at;
        SkipBlanks();
    }
}

bool PlainJsonReader::Array(nlohmann::json& value, int depth)
{
    ++_at;
    value = nlohmann::json::array();
    auto& elements = value.get_ref<nlohmann::json::array_t&>();
    SkipBlanks();
    if (_at != _end && *_at == ']') {
        ++_at;
        return true;
    }
    while (true) {
        // Appended first and filled in place; the reference holds because nothing else grows this
        // array until Value returns.
        elements.emplace_back();
        if (!Value(elements.back(), depth)) {
            return false;
        }
        SkipBlanks();
        if (_at == _end) {
            return false;
        }
        if (*_at == ']') {
            ++_at;
            return true;
        }
        if (*_at != ',') {
            return false;
        }
        ++_at;
        SkipBlanks();
    }
}

// Printable ASCII only: escapes, control characters and other bytes (whose
// UTF-8 nlohmann checks) are left to nlohmann's reader.
bool PlainJsonReader::String(std::string_view& text)
{
    const char* const start = ++_at;
    while (_at != _end) {
        // Unsigned, so that bytes from 0x80 up compare above 0x7E instead of as negatives where
        // char is signed.
        const auto c = static_cast<unsigned char>(*_at);
        if (c == '"') {
            text = std::string_view(start, static_cast<std::size_t>(_at - start));
            ++_at;
            return true;
        }
        if (c < 0x20 || c > 0x7E || c == '\\') {
            return false;
        }
        ++_at;
    }
    return false;
}

// A negative integer reads as nlohmann's signed integer, any other as its
// unsigned one. Fractions and exponents are left to nlohmann's reader.
bool PlainJsonReader::Integer(nlohmann::json& value)
{
    const bool negative = *_at == '-';
    if (negative) {
        ++_at;
    }
    const char* const digits = _at;
    uint64_t number = 0;
    // A very long run of digits wraps the unsigned number, but the count test below then refuses
    // it.
    while (_at != _end && *_at >= '0' && *_at <= '9') {
        number = number * 10 + static_cast<uint64_t>(*_at - '0');
        ++_at;
    }
    const auto count = _at - digits;
    // Refuses a lone minus, 19 digits or more, and leading zeros such as 007; a single 0 passes
    // with a count of 1.
    if (count == 0 || count > MaxDigits || (*digits == '0' && count > 1)) {
        return false;
    }
    if (_at != _end && (*_at == '.' || *_at == 'e' || *_at == 'E')) {
        return false;
    }
    if (negative) {
        // Converted before negating, as negating the unsigned number would wrap; 18 digits stay
        // below 2^63, so the value is kept.
        value = -static_cast<int64_t>(number);
    } else {
        value = number;
    }
    return true;
}

bool PlainJsonReader::Word(std::string_view word)
{
    // The length is tested first so that the view never reaches past _end. What follows the word
    // is not looked at: "truex" passes here, and the caller fails on the x.
    if (static_cast<std::size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word) {
        return false;
    }
    _at += word.size();
    return true;
}

} // namespace host
