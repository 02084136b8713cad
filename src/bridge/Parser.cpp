#include "src/bridge/Parser.h"

#include "host/engine/Utf8.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace prankcall {

namespace {

// Objects up to this size find a repeated name by a linear search.
constexpr std::size_t LINEAR_LOOKUP_LIMIT = 8;

// The classes of every byte, looked up instead of searched for per character.
constexpr std::uint8_t WhiteSpaceClass = 1;
constexpr std::uint8_t WordBreakClass = 2;
constexpr std::uint8_t StringEndClass = 4;

constexpr std::array<std::uint8_t, 256> CharClasses()
{
    std::array<std::uint8_t, 256> classes {};
    for (const char c : Parser::WHITE_SPACE) {
        classes[static_cast<unsigned char>(c)] |= WhiteSpaceClass;
    }
    for (const char c : Parser::WORD_BREAK) {
        classes[static_cast<unsigned char>(c)] |= WordBreakClass;
    }
    classes[static_cast<unsigned char>('"')] |= StringEndClass;
    classes[static_cast<unsigned char>('\\')] |= StringEndClass;
    return classes;
}

constexpr std::array<std::uint8_t, 256> charClasses = CharClasses();

bool IsWhiteSpace(int c)
{
    return c >= 0 && (charClasses[static_cast<std::size_t>(c)] & WhiteSpaceClass) != 0;
}

bool IsWordBreak(unsigned char c)
{
    return (charClasses[c] & WordBreakClass) != 0;
}

// The token each byte starts, looked up instead of switched on: the low bits
// hold the token, a flag whether the byte is taken with it, another whether
// the token is a word still to be read (true, false, null or none).
constexpr std::uint8_t TokenBits = 0x0F;
constexpr std::uint8_t TakenFlag = 0x10;
constexpr std::uint8_t WordFlag = 0x20;

constexpr std::array<std::uint8_t, 256> TokenClasses()
{
    std::array<std::uint8_t, 256> classes {};
    classes.fill(WordFlag);
    const auto set = [&classes](char c, Parser::TOKEN token, std::uint8_t flags = 0) {
        classes[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(token) | flags);
    };
    set('"', Parser::TOKEN::STRING);
    set(',', Parser::TOKEN::COMMA, TakenFlag);
    set('-', Parser::TOKEN::NUMBER);
    for (char digit = '0'; digit <= '9'; ++digit) {
        set(digit, Parser::TOKEN::NUMBER);
    }
    set(':', Parser::TOKEN::COLON);
    set('[', Parser::TOKEN::SQUARED_OPEN);
    set(']', Parser::TOKEN::SQUARED_CLOSE, TakenFlag);
    set('{', Parser::TOKEN::CURLY_OPEN);
    set('}', Parser::TOKEN::CURLY_CLOSE, TakenFlag);
    return classes;
}

constexpr std::array<std::uint8_t, 256> tokenClasses = TokenClasses();

// A hash of member names for the index of large objects: eight bytes at a
// time, cheaper than the standard library's for the short names of JSON.
std::size_t NameHash(std::string_view name)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ name.size();
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + at, 8);
        hash = std::rotl(hash ^ word, 29) * 0xBF58476D1CE4E5B9ULL;
    }
    if (at < name.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + at, name.size() - at);
        hash = std::rotl(hash ^ word, 29) * 0xBF58476D1CE4E5B9ULL;
    }
    hash ^= hash >> 32;
    hash *= 0x94D049BB133111EBULL;
    hash ^= hash >> 29;
    return static_cast<std::size_t>(hash);
}

#if defined(__SSE2__)
// The bytes of 16 that are one of the given ones, as a bit mask.
template<char... Bytes> unsigned MatchMask(const char* at)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i matches = _mm_setzero_si128();
    ((matches = _mm_or_si128(matches, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(Bytes)))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(matches));
}
#endif

// The length of the run of white space that starts the text. Indented text
// has long runs: they are taken 16 bytes at a time where the CPU allows.
std::size_t WhiteSpaceRun(std::string_view text)
{
    std::size_t at = 0;
#if defined(__SSE2__)
    while (at + 16 <= text.size()) {
        const unsigned blanks = MatchMask<' ', '\n', '\t', '\r'>(text.data() + at);
        if (blanks != 0xFFFF) {
            return at + static_cast<std::size_t>(std::countr_one(blanks));
        }
        at += 16;
    }
#endif
    while (at < text.size() && IsWhiteSpace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    return at;
}

// The offset of the first '"' or '\\' of the text, or npos.
std::size_t FindQuoteOrBackslash(std::string_view text)
{
    std::size_t start = 0;
#if defined(__SSE2__)
    for (; start + 16 <= text.size(); start += 16) {
        if (const unsigned ends = MatchMask<'"', '\\'>(text.data() + start); ends != 0) {
            return start + static_cast<std::size_t>(std::countr_zero(ends));
        }
    }
#endif
    for (std::size_t at = start; at < text.size(); ++at) {
        if ((charClasses[static_cast<unsigned char>(text[at])] & StringEndClass) != 0) {
            return at;
        }
    }
    return std::string_view::npos;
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
    explicit StringBuilder(std::string& text)
        : _text(text)
    {
        _text.clear();
    }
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
    std::string_view Take()
    {
        FlushPending();
        return _text;
    }

private:
    void FlushPending()
    {
        if (_pendingHigh != 0) {
            host::AppendUtf8(_text, host::ReplacementCharacter);
            _pendingHigh = 0;
        }
    }

    std::string& _text;
    char32_t _pendingHigh = 0;
};

} // namespace

// An array or object whose closing bracket has not been read yet. Its
// children so far are the top of the parser's element or member stack, from
// `start`; they move into a vector of their own, at its size, when it closes.
// A member's offset from the start of its object, plus one (0 for a free
// slot), and the hash of its name, which a larger table reuses.
struct Parser::Slot {
    std::size_t offset;
    std::size_t hash;
};

struct Parser::OpenValue {
    OpenValue(bool object, std::size_t first)
        : isObject(object)
        , start(first)
    {
    }

    bool isObject;
    std::size_t start;
    // Once the object is too large for a linear search of a repeated name:
    // an open-addressing table of its members by the hash of the name.
    std::vector<Slot> slots;
    // The name of the member whose value is being read, a view of the text
    // or of the scratch's name buffer, and its hash once the table is in use.
    std::string_view name;
    std::size_t nameHash = 0;
    // Where the array or object being read as that member's value goes.
    std::size_t member = 0;
};

// The stacks of a read, kept per thread from one read to the next, so that a
// small text costs the allocations of its values only. Each read leaves them
// empty, a failed one included.
struct Parser::Scratch {
    std::vector<OpenValue> open;
    std::vector<JsonValue> elements;
    std::vector<JsonValue::Member> members;
    // Strings with escapes are decoded here, names apart from values, since
    // a member's name is still needed once its value has been read.
    std::string nameBuffer;
    std::string valueBuffer;
    // Tables of objects that have closed, for the next large ones.
    std::vector<std::vector<Slot>> spareSlots;

    void Clear()
    {
        open.clear();
        elements.clear();
        members.clear();
    }
};

void Parser::SkipWhiteSpace()
{
    json.Skip(1);
    if (!json.AtEnd() && IsWhiteSpace(json.PeekByte())) {
        json.Skip(WhiteSpaceRun(json.Rest()));
    }
}

// Inlined where it is called: whether blanks come next depends much on
// where, and each place learns its own.
[[gnu::always_inline]] inline Parser::TOKEN Parser::NextToken()
{
    if (json.AtEnd()) {
        Fail("ends too early");
    }
    if (IsWhiteSpace(json.PeekByte())) {
        SkipWhiteSpace();
        if (json.AtEnd()) {
            return TOKEN::NONE;
        }
    }
    const std::uint8_t token = tokenClasses[json.PeekByte()];
    if ((token & WordFlag) != 0) {
        return WordToken();
    }
    if ((token & TakenFlag) != 0) {
        json.Skip(1);
    }
    return static_cast<TOKEN>(token & TokenBits);
}

JsonValue Parser::Parse(std::string_view jsonString)
{
    thread_local Scratch scratch;
    struct Emptied {
        Scratch& scratch;
        ~Emptied() { scratch.Clear(); }
    } emptied { scratch };
    Parser instance(jsonString, scratch);
    return instance.ParseValue();
}

// The place of the member being read: the first one of its name, a repeated
// name replacing the value there, or a new one at the end.
std::size_t Parser::FindMember(OpenValue& object) const
{
    const auto& members = _scratch.members;
    if (object.slots.empty()) {
        for (std::size_t i = object.start; i < members.size(); ++i) {
            if (members[i].first == object.name) {
                return i;
            }
        }
        return members.size();
    }
    object.nameHash = NameHash(object.name);
    const std::size_t mask = object.slots.size() - 1;
    for (std::size_t at = object.nameHash & mask; object.slots[at].offset != 0; at = (at + 1) & mask) {
        const Slot& slot = object.slots[at];
        if (slot.hash == object.nameHash) {
            const std::size_t i = object.start + slot.offset - 1;
            if (members[i].first == object.name) {
                return i;
            }
        }
    }
    return members.size();
}

// Indexes the member just added at the end, once the object is large.
void Parser::MemberAdded(OpenValue& object)
{
    const std::size_t count = _scratch.members.size() - object.start;
    if (count <= LINEAR_LOOKUP_LIMIT) {
        return;
    }
    if (2 * count > object.slots.size()) {
        Reindex(object);
    } else {
        Insert(object.slots, { count, object.nameHash });
    }
}

// Makes the place that the array or object about to be read fills.
void Parser::BindMember(OpenValue& object)
{
    object.member = FindMember(object);
    if (object.member == _scratch.members.size()) {
        _scratch.members.emplace_back(std::string(object.name), JsonValue());
        MemberAdded(object);
    }
}

void Parser::AddClosed(OpenValue& open, JsonValue&& value)
{
    if (open.isObject) {
        _scratch.members[open.member].second = std::move(value);
    } else {
        _scratch.elements.push_back(std::move(value));
    }
}

// Strings are made where they stay until the array or object closes.
void Parser::AddScalar(OpenValue& open, TOKEN token)
{
    if (!open.isObject) {
        if (token == TOKEN::STRING) {
            _scratch.elements.emplace_back(ParseString(_scratch.valueBuffer));
        } else {
            _scratch.elements.push_back(ParseScalar(token));
        }
        return;
    }
    auto& members = _scratch.members;
    const std::size_t place = FindMember(open);
    if (place < members.size()) {
        members[place].second = ParseScalar(token);
        return;
    }
    if (token == TOKEN::STRING) {
        const std::string_view text = ParseString(_scratch.valueBuffer);
        members.emplace_back(std::piecewise_construct, std::forward_as_tuple(open.name), std::forward_as_tuple(text));
    } else {
        members.emplace_back(
            std::piecewise_construct, std::forward_as_tuple(open.name), std::forward_as_tuple(ParseScalar(token)));
    }
    MemberAdded(open);
}

void Parser::Insert(std::vector<Slot>& slots, Slot slot)
{
    const std::size_t mask = slots.size() - 1;
    std::size_t at = slot.hash & mask;
    while (slots[at].offset != 0) {
        at = (at + 1) & mask;
    }
    slots[at] = slot;
}

// A table at most half full, of a power of two slots. The first one indexes
// the members so far; a larger one takes the entries of the smaller.
void Parser::Reindex(OpenValue& object)
{
    const std::size_t count = _scratch.members.size() - object.start;
    std::size_t size = 4 * LINEAR_LOOKUP_LIMIT;
    while (size < 2 * count) {
        size *= 2;
    }
    std::vector<Slot> slots;
    if (!_scratch.spareSlots.empty()) {
        slots = std::move(_scratch.spareSlots.back());
        _scratch.spareSlots.pop_back();
    }
    slots.assign(size, Slot { 0, 0 });
    if (object.slots.empty()) {
        for (std::size_t offset = 0; offset < count; ++offset) {
            Insert(slots, { offset + 1, NameHash(_scratch.members[object.start + offset].first) });
        }
    } else {
        for (const Slot& slot : object.slots) {
            if (slot.offset != 0) {
                Insert(slots, slot);
            }
        }
        Insert(slots, { count, object.nameHash });
        Recycle(object);
    }
    object.slots = std::move(slots);
}

// Keeps the table of an object that closes for the next large one.
void Parser::Recycle(OpenValue& object)
{
    if (object.slots.capacity() > 0) {
        _scratch.spareSlots.push_back(std::move(object.slots));
        object.slots = {};
    }
}

JsonValue Parser::Close(const OpenValue& open)
{
    if (open.isObject) {
        const auto first = _scratch.members.begin() + static_cast<std::ptrdiff_t>(open.start);
        JsonValue::Object members(std::make_move_iterator(first), std::make_move_iterator(_scratch.members.end()));
        _scratch.members.erase(first, _scratch.members.end());
        return JsonValue(std::move(members));
    }
    const auto first = _scratch.elements.begin() + static_cast<std::ptrdiff_t>(open.start);
    JsonValue::Array elements(std::make_move_iterator(first), std::make_move_iterator(_scratch.elements.end()));
    _scratch.elements.erase(first, _scratch.elements.end());
    return JsonValue(std::move(elements));
}

// An array or object that breaks off is absent, and so are its children.
void Parser::Drop(const OpenValue& open)
{
    if (open.isObject) {
        _scratch.members.erase(
            _scratch.members.begin() + static_cast<std::ptrdiff_t>(open.start), _scratch.members.end());
    } else {
        _scratch.elements.erase(
            _scratch.elements.begin() + static_cast<std::ptrdiff_t>(open.start), _scratch.elements.end());
    }
}

JsonValue Parser::ParseValue()
{
    std::vector<OpenValue>& open = _scratch.open;
    TOKEN token = NextToken();
    JsonValue value;
    while (true) {
        if (token == TOKEN::CURLY_OPEN || token == TOKEN::SQUARED_OPEN) {
            if (open.size() == MAX_DEPTH) {
                Fail("nests arrays and objects too deeply");
            }
            json.Read();
            if (!open.empty() && open.back().isObject) {
                BindMember(open.back());
            }
            const bool object = token == TOKEN::CURLY_OPEN;
            open.emplace_back(object, object ? _scratch.members.size() : _scratch.elements.size());
        } else {
            if (open.empty()) {
                return ParseScalar(token);
            }
            AddScalar(open.back(), token);
        }
        // Each array or object that closes joins the one around it, until a
        // token starts the next value.
        while (!ReadOn(open.back(), token, value)) {
            Recycle(open.back());
            open.pop_back();
            if (open.empty()) {
                return value;
            }
            AddClosed(open.back(), std::move(value));
        }
    }
}

JsonValue Parser::ParseScalar(TOKEN token)
{
    switch (token) {
    case TOKEN::STRING:
        return JsonValue(ParseString(_scratch.valueBuffer));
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
            Drop(array);
            closed = JsonValue();
            return false;
        case TOKEN::COMMA:
            continue;
        case TOKEN::SQUARED_CLOSE:
            closed = Close(array);
            return false;
        case TOKEN::COLON:
            // Unlike every other stray token a colon is not taken when it is
            // seen, and reading on from it would loop for ever.
            json.Read();
            _scratch.elements.emplace_back();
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
            Drop(object);
            closed = JsonValue();
            return false;
        case TOKEN::COMMA:
            continue;
        case TOKEN::CURLY_CLOSE:
            closed = Close(object);
            return false;
        default:
            object.name = ParseString(_scratch.nameBuffer);
            if (NextToken() != TOKEN::COLON) {
                Drop(object);
                closed = JsonValue();
                return false;
            }
            json.Read();
            next = NextToken();
            return true;
        }
    }
}

std::string_view Parser::ParseString(std::string& buffer)
{
    json.Read();
    // Most strings hold no escape: they are taken whole.
    if (const std::string_view rest = json.Rest(); !rest.empty()) {
        const std::size_t plain = FindQuoteOrBackslash(rest);
        if (plain != std::string_view::npos && rest[plain] == '"') {
            json.Skip(plain + 1);
            return rest.substr(0, plain);
        }
    }
    StringBuilder s(buffer);
    while (!json.AtEnd()) {
        const std::string_view rest = json.Rest();
        const std::size_t plain = FindQuoteOrBackslash(rest);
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

Parser::TOKEN Parser::WordToken()
{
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
