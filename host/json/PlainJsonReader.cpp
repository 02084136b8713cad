/*
 * A single forward walk by recursive descent: _at moves through the caller's text towards _end and
 * is never set back. Value picks a parser from one byte, and Object and Array call Value again for
 * what they hold. A false from any parser means that the text is not plain; it passes up through
 * the callers to Read, which drops the half-built value, and Parse then begins again at the first
 * byte with nlohmann. Take, TakeString and AtEnd drive the same cursor for callers that walk the
 * text themselves.
 */
#include "host/json/PlainJsonReader.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace host {

namespace {

// Deeper text goes to nlohmann's reader, which has no bound of its own.
constexpr int MaxDepth = 64;
// Any integer of this many digits fits 64 bits, signed or not.
constexpr int MaxDigits = 18;

bool IsBlank(char c)
{
    // JSON's own four blanks; std::isspace would also accept a vertical tab or a form feed.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(const char* at, const char* end)
{
    // The end is tested first, since the byte at `end` must not be read.
    return at != end && *at >= '0' && *at <= '9';
}

const char* SkipDigits(const char* at, const char* end)
{
    while (IsDigit(at, end)) {
        ++at;
    }
    return at;
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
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
    // Only blanks may follow the value, so "1 2" is refused although its first number was read.
    if (reader._at != reader._end) {
        return std::nullopt;
    }
    return value;
}

nlohmann::json PlainJsonReader::Parse(std::string_view text)
{
    if (auto plain = Read(text)) {
        // The named optional is an lvalue, so without the move the whole tree would be copied.
        return std::move(*plain);
    }
    return nlohmann::json::parse(text);
}

bool PlainJsonReader::Take(char c)
{
    SkipBlanks();
    if (_at == _end || *_at != c) {
        return false;
    }
    ++_at;
    return true;
}

bool PlainJsonReader::TakeString(std::string_view& text)
{
    SkipBlanks();
    // String steps over the byte at _at without looking at it, so the quote has to be checked
    // here.
    return _at != _end && *_at == '"' && String(text);
}

bool PlainJsonReader::AtEnd()
{
    SkipBlanks();
    return _at == _end;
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
        // `depth` counts the containers already open. The 64th nested bracket arrives with depth
        // 63 and passes; the 65th arrives with 64 and is refused, which bounds the recursion.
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
        // The value is set before the word is checked; on false the callers discard it.
        value = true;
        return Word("true");
    case 'f':
        value = false;
        return Word("false");
    case 'n':
        value = nullptr;
        return Word("null");
    default:
        // Any other byte ends here too: Number refuses it when it finds no digit.
        return Number(value);
    }
}

bool PlainJsonReader::Object(nlohmann::json& value, int depth)
{
    value = nlohmann::json::object();
    // get_ref throws when the value is of another type, so the empty object must be assigned
    // first. Members then go straight into its storage.
    auto& members = value.get_ref<nlohmann::json::object_t&>();
    bool closed = OpenEmpty('}');
    while (!closed) {
        std::string_view name;
        // The blanks before the name were passed by OpenEmpty or Separator. A closing brace
        // straight after a comma is no quote, so {"a":1,} is refused.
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
        if (!Separator('}', closed)) {
            return false;
        }
    }
    return true;
}

bool PlainJsonReader::Array(nlohmann::json& value, int depth)
{
    value = nlohmann::json::array();
    auto& elements = value.get_ref<nlohmann::json::array_t&>();
    bool closed = OpenEmpty(']');
    while (!closed) {
        // The element is built in place as null and filled there. The reference from back() holds
        // during the call, because nested values grow containers of their own. In [1,] the second
        // element meets the bracket, and Number refuses it.
        elements.emplace_back();
        if (!Value(elements.back(), depth) || !Separator(']', closed)) {
            return false;
        }
    }
    return true;
}

bool PlainJsonReader::OpenEmpty(char close)
{
    // Unchecked, because Value has already seen the opening bracket at _at.
    ++_at;
    SkipBlanks();
    if (_at != _end && *_at == close) {
        ++_at;
        return true;
    }
    return false;
}

bool PlainJsonReader::Separator(char close, bool& closed)
{
    SkipBlanks();
    if (_at == _end) {
        return false;
    }
    // Ends the caller's loop when the container closes; a comma leaves it running for one more
    // item.
    closed = *_at == close;
    if (!closed && *_at != ',') {
        return false;
    }
    ++_at;
    SkipBlanks();
    return true;
}

// Escapes and control characters are left to nlohmann's reader, and so is
// any byte that does not belong to well-formed UTF-8, which nlohmann rejects.
bool PlainJsonReader::String(std::string_view& text)
{
    const char* const start = ++_at;
    while (_at != _end) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and pass for
        // control characters below.
        const auto c = static_cast<unsigned char>(*_at);
        if (c == '"') {
            // The view leaves out both quotes and is good only while the reader's text lives.
            text = std::string_view(start, static_cast<std::size_t>(_at - start));
            ++_at;
            return true;
        }
        if (c < 0x20 || c == '\\') {
            return false;
        }
        if (c < 0x80) {
            ++_at;
        } else if (!MultiByte()) {
            return false;
        }
    }
    return false;
}

// The sequences RFC 3629 allows: no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool PlainJsonReader::MultiByte()
{
    const auto lead = static_cast<unsigned char>(*_at);
    int length = 0;
    // The range allowed for the second byte, which some lead bytes narrow; later bytes need only
    // be continuations.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out, as they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0, a second byte below 0xA0 would encode something under U+0800, which fits two
        // bytes; after 0xED, one above 0x9F would give a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0, less than 0x90 stays under U+10000 and is overlong; after 0xF4, more than
        // 0x8F passes U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    // Must come before the reads of _at[1] and beyond, as the text may end inside a sequence.
    if (_end - _at < length) {
        return false;
    }
    const auto second = static_cast<unsigned char>(_at[1]);
    if (second < low || second > high) {
        return false;
    }
    for (int i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(_at[i]))) {
            return false;
        }
    }
    _at += length;
    return true;
}

// A negative integer reads as nlohmann's signed integer, any other as its
// unsigned one; a number with a fraction or an exponent as its double.
bool PlainJsonReader::Number(nlohmann::json& value)
{
    const char* const start = _at;
    const bool negative = *_at == '-';
    if (negative) {
        ++_at;
    }
    const char* const digits = _at;
    uint64_t number = 0;
    while (IsDigit(_at, _end)) {
        // A long run of digits may wrap around here, which is defined for an unsigned type. The
        // result is then unused: either Fraction converts from the text again or the digit count
        // is refused.
        number = number * 10 + static_cast<uint64_t>(*_at - '0');
        ++_at;
    }
    const auto count = _at - digits;
    // Refuses "-" alone and leading zeros such as "01", while "0" and "-0" pass.
    if (count == 0 || (*digits == '0' && count > 1)) {
        return false;
    }
    // Tested before the digit limit, so a long whole part with a fraction is still read.
    if (_at != _end && (*_at == '.' || *_at == 'e' || *_at == 'E')) {
        return Fraction(start, value);
    }
    if (count > MaxDigits) {
        return false;
    }
    if (negative) {
        // Eighteen nines are below the int64_t maximum, so neither the cast nor the negation can
        // overflow.
        value = -static_cast<int64_t>(number);
    } else {
        value = number;
    }
    return true;
}

// From the fraction's point or the exponent on. The conversion is rounded
// correctly, as the C library's that nlohmann uses; a number out of the
// double's range is left to nlohmann.
bool PlainJsonReader::Fraction(const char* start, nlohmann::json& value)
{
    if (*_at == '.') {
        ++_at;
        // from_chars would accept "1." but JSON does not, so the grammar is checked by hand before
        // the conversion.
        if (!IsDigit(_at, _end)) {
            return false;
        }
        _at = SkipDigits(_at, _end);
    }
    if (_at != _end && (*_at == 'e' || *_at == 'E')) {
        ++_at;
        if (_at != _end && (*_at == '+' || *_at == '-')) {
            ++_at;
        }
        if (!IsDigit(_at, _end)) {
            return false;
        }
        _at = SkipDigits(_at, _end);
    }
    double number = 0;
    // Converts from the sign on, whatever the locale. It has to stop exactly where the scan did.
    const auto [end, error] = std::from_chars(start, _at, number);
    if (error != std::errc {} || end != _at) {
        return false;
    }
    value = number;
    return true;
}

bool PlainJsonReader::Word(std::string_view word)
{
    // The length is compared first so that the view stays inside the text. Letters after the word,
    // as in "truex", are refused by the caller's next step.
    if (static_cast<std::size_t>(_end - _at) < word.size() || std::string_view(_at, word.size()) != word) {
        return false;
    }
    _at += word.size();
    return true;
}

} // namespace host
