/*
 * Holds the part of the JSON writer that does not depend on a template: the size estimate and
 * dispatch for JsonValue trees, and the routines that write strings and numbers. Strings and
 * numbers inside a JsonValue go straight to those routines, while its arrays and objects go
 * through the SerializeValue template, which comes back here for nested values. Everything is
 * appended to the shared builder, so the text follows the order of traversal and nothing is
 * revised afterwards.
 */
#include "src/bridge/Serializer.h"

#include "host/engine/Utf8.h"

#include <array>
#include <charconv>
#include <cmath>

namespace prankcall {

namespace json_detail {

std::size_t EstimateSize(const JsonValue& value)
{
    switch (value.GetKind()) {
    case JsonValue::Kind::Absent:
        return 4;
    case JsonValue::Kind::Bool:
        return 5;
    case JsonValue::Kind::String:
        return value.AsString().size() + 2;
    case JsonValue::Kind::Array:
        return EstimateSize(value.AsArray());
    case JsonValue::Kind::Object:
        return EstimateSize(value.AsObject());
    case JsonValue::Kind::Integer:
    case JsonValue::Kind::Double:
        break;
    }
    // Numbers share one flat figure, which leaves room for the 20 characters of the longest 64-bit
    // integer.
    return 24;
}

} // namespace json_detail

namespace {

// Bytes that stand for themselves inside a string: printable ASCII except the
// double quote and the backslash.
constexpr std::array<bool, 256> PLAIN = [] {
    std::array<bool, 256> plain {};
    for (int c = 32; c <= 126; ++c) {
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    }
    return plain;
}();

constexpr char HEX_DIGITS[] = "0123456789abcdef";

void AppendUnitEscape(std::string& out, char32_t unit)
{
    const char escape[6] = {
        '\\',
        'u',
        HEX_DIGITS[(unit >> 12) & 0xF],
        HEX_DIGITS[(unit >> 8) & 0xF],
        HEX_DIGITS[(unit >> 4) & 0xF],
        HEX_DIGITS[unit & 0xF],
    };
    out.append(escape, sizeof escape);
}

// The short escape of an ASCII byte that is not plain, or 0 for \u.
char ShortEscape(unsigned char byte)
{
    switch (byte) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case '\b':
        return 'b';
    case '\t':
        return 't';
    case '\n':
        return 'n';
    case '\f':
        return 'f';
    case '\r':
        return 'r';
    default:
        return 0;
    }
}

} // namespace

// The array and object cases pass another static type, so overload resolution picks the template
// instead of this function. Nesting therefore uses the call stack, one level per depth of the
// tree.
void Serializer::SerializeValue(const JsonValue& value)
{
    switch (value.GetKind()) {
    case JsonValue::Kind::Absent:
        builder.append("null", 4);
        return;
    case JsonValue::Kind::Bool:
        SerializeValue(value.AsBool());
        return;
    case JsonValue::Kind::Integer:
        SerializeInteger(value.AsInteger());
        return;
    case JsonValue::Kind::Double:
        SerializeFloating(value.AsDouble());
        return;
    case JsonValue::Kind::String:
        SerializeString(value.AsString());
        return;
    case JsonValue::Kind::Array:
        SerializeValue(value.AsArray());
        return;
    case JsonValue::Kind::Object:
        SerializeValue(value.AsObject());
        return;
    }
}

// Copies plain stretches in one append: run marks the first byte not yet written while at scans
// ahead. For ab, newline, c it appends ab, then the escape, and c only after the loop.
void Serializer::SerializeString(std::string_view text)
{
    builder.push_back('"');
    // Read as unsigned, so that bytes from 0x80 up index the upper half of PLAIN instead of
    // becoming negative.
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    const auto* run = begin;
    const auto* at = begin;
    while (at != end) {
        if (PLAIN[*at]) {
            ++at;
            continue;
        }
        builder.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(at - run));
        if (*at < 0x80) {
            if (const char letter = ShortEscape(*at)) {
                const char escape[2] = { '\\', letter };
                builder.append(escape, 2);
            } else {
                AppendUnitEscape(builder, *at);
            }
            ++at;
        } else {
            std::size_t length = 0;
            const char32_t codePoint = host::DecodeUtf8(at, static_cast<std::size_t>(end - at), length);
            // JSON escapes hold one UTF-16 unit, so higher code points need a surrogate pair.
            // U+1F600 leaves an offset of 0xF600, whose upper bits 0x3D give d83d and lower ten
            // bits 0x200 give de00.
            if (codePoint >= 0x10000) {
                const char32_t offset = codePoint - 0x10000;
                AppendUnitEscape(builder, 0xD800 + (offset >> 10));
                AppendUnitEscape(builder, 0xDC00 + (offset & 0x3FF));
            } else {
                AppendUnitEscape(builder, codePoint);
            }
            at += length;
        }
        run = at;
    }
    builder.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(end - run));
    builder.push_back('"');
}

void Serializer::SerializeInteger(std::int64_t value)
{
    // The longest value takes 20 characters, so to_chars cannot run out of room and its error code
    // is not tested. It adds no terminating null, hence the length taken from ptr.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    builder.append(text, static_cast<std::size_t>(result.ptr - text));
}

void Serializer::SerializeUnsigned(std::uint64_t value)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    builder.append(text, static_cast<std::size_t>(result.ptr - text));
}

namespace {

// The shortest text that reads back as the same number, always with a '.' so
// that the reader takes it for a double again (1 → 1.0, 1e+20 → 1.0e+20).
// JSON has no text for NaN and infinities: they are written as null.
template<typename Floating> void AppendFloating(std::string& out, Floating value)
{
    if (!std::isfinite(value)) {
        out.append("null", 4);
        return;
    }
    char text[64];
    // The overload follows Floating, so the float 0.1f is written as 0.1 and not with the longer
    // digits it would need as a double.
    const auto result = std::to_chars(text, text + sizeof text, value);
    const std::string_view written(text, static_cast<std::size_t>(result.ptr - text));
    if (written.find('.') != std::string_view::npos) {
        out.append(written);
        return;
    }
    // With no exponent this is npos, and substr then takes the whole text. Otherwise .0 goes in
    // between: 5e-07 becomes 5.0e-07.
    const std::size_t exponent = written.find('e');
    out.append(written.substr(0, exponent));
    out.append(".0", 2);
    if (exponent != std::string_view::npos) {
        out.append(written.substr(exponent));
    }
}

} // namespace

void Serializer::SerializeFloating(float value)
{
    AppendFloating(builder, value);
}

void Serializer::SerializeFloating(double value)
{
    AppendFloating(builder, value);
}

} // namespace prankcall
