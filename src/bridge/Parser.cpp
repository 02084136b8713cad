#include "src/bridge/Parser.h"

#include "host/engine/Utf8.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace prankcall {

namespace {

// Objects up to this size find a repeated name by a linear search.
constexpr std::size_t LINEAR_LOOKUP_LIMIT = 8;

bool IsWhiteSpace(int c)
{
    return c >= 0 && Parser::WHITE_SPACE.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsWordBreak(int c)
{
    return c >= 0 && Parser::WORD_BREAK.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Collects a string's UTF-16 units as UTF-8: a high surrogate waits for the
// unit after it, and pairs only with a low surrogate that follows directly.
class StringBuilder {
public:
    void AppendText(std::string_view text)
    {
        FlushPending();
        _text.append(text);
    }
    void AppendChar(char c)
    {
        FlushPending();
        _text.push_back(c);
    }
    void AppendUnit(char32_t unit)
    {
        if (IsLowSurrogate(unit) && _pendingHigh != 0) {
            host::AppendUtf8(_text, 0x10000 + ((_pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
            _pendingHigh = 0;
            return;
        }
        FlushPending();
        if (IsHighSurrogate(unit)) {
            _pendingHigh = unit;
        } else {
            host::AppendUtf8(_text, IsLowSurrogate(unit) ? host::ReplacementCharacter : unit);
        }
    }
    std::string Take()
    {
        FlushPending();
        return std::move(_text);
    }

private:
    void FlushPending()
    {
        if (_pendingHigh != 0) {
            host::AppendUtf8(_text, host::ReplacementCharacter);
            _pendingHigh = 0;
        }
    }

    std::string _text;
    char32_t _pendingHigh = 0;
};

// Stores a member, a repeated name replacing the value in its first place.
class ObjectBuilder {
public:
    void Set(std::string name, JsonValue value)
    {
        if (_members.size() <= LINEAR_LOOKUP_LIMIT) {
            for (JsonValue::Member& member : _members) {
                if (member.first == name) {
                    member.second = std::move(value);
                    return;
                }
            }
            if (_members.size() == LINEAR_LOOKUP_LIMIT) {
                for (std::size_t i = 0; i < _members.size(); ++i) {
                    _index.emplace(_members[i].first, i);
                }
            }
        } else if (const auto found = _index.find(name); found != _index.end()) {
            _members[found->second].second = std::move(value);
            return;
        }
        if (!_index.empty()) {
            _index.emplace(name, _members.size());
        }
        _members.emplace_back(std::move(name), std::move(value));
    }
    JsonValue::Object Take() { return std::move(_members); }

private:
    JsonValue::Object _members;
    std::unordered_map<std::string, std::size_t> _index;
};

} // namespace

JsonValue Parser::Parse(std::string_view jsonString)
{
    Parser instance(jsonString);
    return instance.ParseValue();
}

// An array or object whose closing bracket has not been read yet.
struct Parser::OpenValue {
    explicit OpenValue(bool object)
        : isObject(object)
    {
    }

    void Add(JsonValue value)
    {
        if (isObject) {
            members.Set(std::move(name), std::move(value));
        } else {
            elements.push_back(std::move(value));
        }
    }

    bool isObject;
    JsonValue::Array elements;
    ObjectBuilder members;
    // The name of the member whose value is being read.
    std::string name;
};

JsonValue Parser::ParseValue()
{
    std::vector<OpenValue> open;
    TOKEN token = NextToken();
    JsonValue value;
    while (true) {
        if (token == TOKEN::CURLY_OPEN || token == TOKEN::SQUARED_OPEN) {
            if (open.size() == MAX_DEPTH) {
                Fail("nests arrays and objects too deeply");
            }
            json.Read();
            open.emplace_back(token == TOKEN::CURLY_OPEN);
        } else {
            value = ParseScalar(token);
            if (open.empty()) {
                return value;
            }
            open.back().Add(std::move(value));
        }
        // Each array or object that closes joins the one around it, until a
        // token starts the next value.
        while (!ReadOn(open.back(), token, value)) {
            open.pop_back();
            if (open.empty()) {
                return value;
            }
            open.back().Add(std::move(value));
        }
    }
}

JsonValue Parser::ParseScalar(TOKEN token)
{
    switch (token) {
    case TOKEN::STRING:
        return JsonValue(ParseString());
    case TOKEN::NUMBER:
        return ParseNumber();
    case TOKEN::TRUE:
        return JsonValue(true);
    case TOKEN::FALSE:
        return JsonValue(false);
    default:
        return JsonValue();
    }
}

// Reads on in an open array or object: true when the next token starts a value
// of it, false when it has closed (as the absent value when it breaks off).
bool Parser::ReadOn(OpenValue& open, TOKEN& next, JsonValue& closed)
{
    return open.isObject ? ReadMembers(open, next, closed) : ReadElements(open, next, closed);
}

bool Parser::ReadElements(OpenValue& array, TOKEN& next, JsonValue& closed)
{
    while (true) {
        const TOKEN token = NextToken();
        switch (token) {
        case TOKEN::NONE:
            closed = JsonValue();
            return false;
        case TOKEN::COMMA:
            continue;
        case TOKEN::SQUARED_CLOSE:
            closed = JsonValue(std::move(array.elements));
            return false;
        case TOKEN::COLON:
            // Unlike every other stray token a colon is not taken when it is
            // seen, and reading on from it would loop for ever.
            json.Read();
            array.elements.emplace_back();
            continue;
        default:
            next = token;
            return true;
        }
    }
}

bool Parser::ReadMembers(OpenValue& object, TOKEN& next, JsonValue& closed)
{
    while (true) {
        switch (NextToken()) {
        case TOKEN::NONE:
            closed = JsonValue();
            return false;
        case TOKEN::COMMA:
            continue;
        case TOKEN::CURLY_CLOSE:
            closed = JsonValue(object.members.Take());
            return false;
        default:
            object.name = ParseString();
            if (NextToken() != TOKEN::COLON) {
                closed = JsonValue();
                return false;
            }
            json.Read();
            next = NextToken();
            return true;
        }
    }
}

std::string Parser::ParseString()
{
    StringBuilder s;
    json.Read();
    while (!json.AtEnd()) {
        const std::string_view rest = json.Rest();
        const std::size_t plain = rest.find_first_of("\"\\");
        if (plain == std::string_view::npos) {
            s.AppendText(rest);
            json.Skip(rest.size());
            break;
        }
        if (plain > 0) {
            s.AppendText(rest.substr(0, plain));
            json.Skip(plain);
        }
        if (json.Read() == '"') {
            break;
        }
        if (json.AtEnd()) {
            break;
        }
        const int escaped = json.Read();
        switch (escaped) {
        case '"':
            s.AppendChar('"');
            break;
        case '\\':
            s.AppendChar('\\');
            break;
        case '/':
            s.AppendChar('/');
            break;
        case 'b':
            s.AppendChar('\b');
            break;
        case 'f':
            s.AppendChar('\f');
            break;
        case 'n':
            s.AppendChar('\n');
            break;
        case 'r':
            s.AppendChar('\r');
            break;
        case 't':
            s.AppendChar('\t');
            break;
        case 'u':
            s.AppendUnit(ReadHexUnit());
            break;
        default:
            // An unknown escape is dropped with its backslash, the whole of a
            // character of several UTF-8 bytes included; it adds no unit, so
            // it does not part a surrogate pair around it.
            for (int more = escaped >= 0xF0 ? 3
                     : escaped >= 0xE0      ? 2
                     : escaped >= 0xC0      ? 1
                                            : 0;
                 more > 0 && json.Peek() >= 0x80 && json.Peek() <= 0xBF; --more) {
                json.Read();
            }
            break;
        }
    }
    return s.Take();
}

char32_t Parser::ReadHexUnit()
{
    char32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = json.Read();
        if (c < 0) {
            Fail("ends inside a \\u escape");
        }
        unit <<= 4;
        if (c >= '0' && c <= '9') {
            unit |= static_cast<char32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            unit |= static_cast<char32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            unit |= static_cast<char32_t>(c - 'A' + 10);
        } else {
            Fail("has a \\u escape without four hexadecimal digits");
        }
    }
    return unit;
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A leading '-', digits, a '.', digits (at least one digit on either side),
// then optionally an exponent: the forms the invariant culture reads.
bool IsDecimalText(std::string_view word)
{
    std::size_t at = 0;
    if (at < word.size() && word[at] == '-') {
        ++at;
    }
    std::size_t digits = 0;
    while (at < word.size() && IsDigit(word[at])) {
        ++at;
        ++digits;
    }
    if (at == word.size() || word[at] != '.') {
        return false;
    }
    ++at;
    while (at < word.size() && IsDigit(word[at])) {
        ++at;
        ++digits;
    }
    if (digits == 0) {
        return false;
    }
    if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
        ++at;
        if (at < word.size() && (word[at] == '+' || word[at] == '-')) {
            ++at;
        }
        std::size_t exponentDigits = 0;
        while (at < word.size() && IsDigit(word[at])) {
            ++at;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return at == word.size();
}

} // namespace

JsonValue Parser::ParseNumber()
{
    const std::string_view word = NextWord();
    const char* const begin = word.data();
    const char* const end = begin + word.size();
    if (word.find('.') == std::string_view::npos) {
        std::int64_t parsedInt = 0;
        const auto result = std::from_chars(begin, end, parsedInt);
        if (result.ec != std::errc() || result.ptr != end) {
            parsedInt = 0;
        }
        return JsonValue(parsedInt);
    }
    double parsedDouble = 0.0;
    if (IsDecimalText(word)) {
        const auto result = std::from_chars(begin, end, parsedDouble);
        if (result.ec != std::errc() || result.ptr != end) {
            parsedDouble = 0.0;
        }
    }
    return JsonValue(parsedDouble);
}

std::string_view Parser::NextWord()
{
    const std::string_view rest = json.Rest();
    std::size_t length = 0;
    while (length < rest.size() && !IsWordBreak(static_cast<unsigned char>(rest[length]))) {
        ++length;
    }
    json.Skip(length);
    return rest.substr(0, length);
}

Parser::TOKEN Parser::NextToken()
{
    if (json.AtEnd()) {
        Fail("ends too early");
    }
    while (IsWhiteSpace(json.Peek())) {
        json.Read();
        if (json.AtEnd()) {
            return TOKEN::NONE;
        }
    }
    switch (json.Peek()) {
    case '"':
        return TOKEN::STRING;
    case ',':
        json.Read();
        return TOKEN::COMMA;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        return TOKEN::NUMBER;
    case ':':
        return TOKEN::COLON;
    case '[':
        return TOKEN::SQUARED_OPEN;
    case ']':
        json.Read();
        return TOKEN::SQUARED_CLOSE;
    case '{':
        return TOKEN::CURLY_OPEN;
    case '}':
        json.Read();
        return TOKEN::CURLY_CLOSE;
    default:
        break;
    }
    const std::string_view word = NextWord();
    if (word == "false") {
        return TOKEN::FALSE;
    }
    if (word == "true") {
        return TOKEN::TRUE;
    }
    if (word == "null") {
        return TOKEN::NULL_;
    }
    return TOKEN::NONE;
}

void Parser::Fail(std::string_view what) const
{
    throw std::runtime_error("JSON text " + std::string(what) + " (at offset " + std::to_string(json.Position()) + ")");
}

} // namespace prankcall
