/*
 * Reads numbers out of scenario text and turns arbitrary text into something a message can show.
 * CheckSeconds parses through ParseScenarioNumber and, on refusal, names the offending text with
 * Quoted. Quoted and Shown both shorten with FirstChars first and then escape through EscapedText,
 * which is a thin wrapper over AppendEscaped. AppendEscaped copies plain stretches found by
 * PlainRunEnd in bulk and decodes the rest one character at a time. No state is kept between
 * calls.
 */
#include "app/ScenarioRules.h"

#include "host/engine/Utf8.h"
#include "src/bridge/Parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace prankcall {

namespace {

// Printable ASCII that stands for itself.
bool IsPlainByte(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x7F && byte != '\\';
}

// The end of the run of plain bytes from `at`: eight bytes at a time while
// none of them is a control byte, DEL, a backslash or outside ASCII.
std::size_t PlainRunEnd(const unsigned char* bytes, std::size_t at, std::size_t size)
{
    constexpr std::uint64_t ones = 0x0101010101010101U;
    constexpr std::uint64_t high = ones * 0x80;
    // Non-zero when a byte of `word` is zero.
    const auto anyZero = [](std::uint64_t word) { return (word - ones) & ~word & high; };
    // The subtraction is unsigned, so `at` must not be past `size`, or it would wrap to a huge
    // count.
    while (size - at >= sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        // memcpy reads the word from an address that may not be aligned. Byte order does not
        // matter, since the tests ask whether some byte matches and not which one.
        std::memcpy(&word, bytes + at, sizeof word);
        // Taking 0x20 from a byte below it sets the top bit: 0x0A becomes 0xEA. `~word` drops
        // bytes whose top bit was set already. A borrow can mark a neighbour wrongly, but it needs
        // a real control byte to start it, so the zero or non-zero answer stays right.
        const std::uint64_t below = (word - ones * 0x20) & ~word & high;
        // XOR makes a matching byte zero, which turns "contains DEL" and "contains a backslash"
        // into anyZero tests. `word & high` catches bytes from 0x80 up.
        if ((below | (word & high) | anyZero(word ^ (ones * 0x7F)) | anyZero(word ^ (ones * '\\'))) != 0) {
            break;
        }
        at += sizeof word;
    }
    // Finds the exact end inside the word that stopped the loop above, and handles the last bytes
    // that do not fill a word. The conditions above must agree with IsPlainByte, or the two loops
    // would disagree about what is plain.
    while (at < size && IsPlainByte(bytes[at])) {
        ++at;
    }
    return at;
}

void AppendHexByte(std::string& out, unsigned char byte)
{
    // The high half of the byte comes first: 0xE2 gives "\xe2".
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

// Cuts at a character boundary, so a quote never ends inside a sequence.
std::string_view FirstChars(std::string_view text, std::size_t count, bool& cut)
{
    std::size_t at = 0;
    std::size_t chars = 0;
    while (at < text.size() && chars < count) {
        std::size_t length = 0;
        host::DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at, length);
        at += length;
        ++chars;
    }
    // Text of exactly `count` characters is not cut, so no "..." follows it.
    cut = at < text.size();
    return text.substr(0, at);
}

} // namespace

bool ReordersText(char32_t code)
{
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x2028 || code == 0x2029;
}

std::string ScenarioLimits::Help()
{
    // The double limits are cast to integers because std::to_string would print 1e7 as
    // "10000000.000000".
    return "Limits (a value past one is a malformed scenario):\n  wait up to "
        + std::to_string(static_cast<std::int64_t>(MaxWaitSeconds)) + " seconds and frames up to "
        + std::to_string(MaxFrames) + " per line\n  the clock in the years " + std::to_string(MinYear) + " to "
        + std::to_string(MaxYear) + " (--clock, 'clock' lines and the clock's moves);\n  'clock +HOURS' up to "
        + std::to_string(static_cast<std::int64_t>(MaxClockMoveHours))
        + " hours\n  a scenario is a regular file of at most " + std::to_string(MaxScenarioBytes)
        + " bytes\n  'expect trace' and 'expect no trace' look back at most " + std::to_string(TraceWindow)
        + " trace lines\n  'dump' prints " + std::to_string(DumpDepth) + " levels below its object and "
        + std::to_string(DumpLines) + " lines at most, and counts the rest\n  'expect file' values nest at most "
        + std::to_string(Parser::MAX_DEPTH) + " arrays and objects\n  error messages quote at most "
        + std::to_string(QuotedChars) + " characters of a line";
}

bool ParseScenarioNumber(std::string_view text, double& value)
{
    // from_chars takes a sign of its own, which after a '+' would make "+-1" a number.
    if (text.starts_with('+')) {
        // from_chars refuses a leading '+', so it is taken off here. One is removed, so "++1"
        // still fails.
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The pointer test refuses trailing text such as "5s", and isfinite refuses "inf" and "nan",
    // which from_chars accepts. `value` may already have been written when this returns false, so
    // callers must go by the result.
    return error == std::errc {} && ptr == text.data() + text.size() && std::isfinite(value);
}

std::string CheckSeconds(std::string_view text, double& seconds)
{
    // Parsing has to come first: a failed parse may leave `seconds` unset, and the short circuit
    // keeps the range tests from reading it.
    if (!ParseScenarioNumber(text, seconds) || seconds < 0 || seconds > ScenarioLimits::MaxWaitSeconds) {
        return "needs a number of seconds from 0 to "
            + std::to_string(static_cast<std::int64_t>(ScenarioLimits::MaxWaitSeconds)) + ", not " + Quoted(text);
    }
    return {};
}

std::string NearestFirst(std::string_view word, const std::vector<std::string_view>& names)
{
    // Levenshtein distance, one row at a time.
    const auto distance = [word](std::string_view name) {
        // row[j] holds the distance from the part of `word` handled so far to the first j bytes of
        // `name`. Before any of `word` is read that is j insertions.
        std::vector<std::size_t> row(name.size() + 1);
        for (std::size_t j = 0; j < row.size(); ++j) {
            row[j] = j;
        }
        for (std::size_t i = 1; i <= word.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= name.size(); ++j) {
                const std::size_t above = row[j];
                // The three choices are dropping a byte of `word`, adding a byte of `name`, and
                // matching or replacing one. `diagonal` keeps the previous row's value at j - 1,
                // which this row has already overwritten. Swapped letters count as two edits:
                // "wiat" is 2 from "wait".
                row[j] = std::min({ row[j] + 1, row[j - 1] + 1, diagonal + (word[i - 1] == name[j - 1] ? 0 : 1) });
                diagonal = above;
            }
        }
        return row.back();
    };
    std::vector<std::pair<std::size_t, std::string_view>> ranked;
    ranked.reserve(names.size());
    for (const std::string_view name : names) {
        ranked.emplace_back(distance(name), name);
    }
    // The sort must be stable, as names at equal distance keep the order they were given in.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [rank, name] : ranked) {
        text.append(text.empty() ? "" : ", ").append(name);
    }
    return text;
}

std::string Quoted(std::string_view text, char quote)
{
    // Cutting before escaping makes the limit count the source's characters and never splits an
    // escape. The result can be longer than the limit: 200 control bytes such as 0x01 show as 800
    // characters.
    bool cut = false;
    const std::string_view shown = FirstChars(text, ScenarioLimits::QuotedChars, cut);
    return quote + EscapedText(shown) + quote + (cut ? "..." : "");
}

std::string Shown(std::string_view text)
{
    bool cut = false;
    const std::string_view shown = FirstChars(text, ScenarioLimits::QuotedChars, cut);
    return EscapedText(shown) + (cut ? "..." : "");
}

std::string EscapedText(std::string_view text)
{
    std::string out;
    AppendEscaped(out, text);
    return out;
}

void AppendEscaped(std::string& out, std::string_view text)
{
    out.reserve(out.size() + text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char byte = bytes[at];
        if (IsPlainByte(byte)) {
            // Most text is plain: a run of it goes out in one piece.
            const std::size_t end = PlainRunEnd(bytes, at + 1, text.size());
            out.append(text.substr(at, end - at));
            at = end;
            continue;
        }
        if (byte < 0x80) {
            switch (byte) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: // the other control characters
                AppendHexByte(out, byte);
            }
            ++at;
            continue;
        }
        std::size_t length = 0;
        const char32_t code = host::DecodeUtf8(bytes + at, text.size() - at, length);
        // The decoder's replacement character can also stand in the text itself as the valid bytes
        // EF BF BD. Comparing the bytes tells that case from a broken sequence, so a genuine
        // U+FFFD is kept.
        const bool broken = code == host::ReplacementCharacter && text.substr(at, length) != "\xEF\xBF\xBD";
        if (broken || (code >= 0x80 && code <= 0x9F) || ReordersText(code)) {
            // The bytes are escaped rather than the code point, which keeps the text recoverable:
            // U+2028 becomes "\xe2\x80\xa8".
            for (std::size_t i = 0; i < length; ++i) {
                AppendHexByte(out, bytes[at + i]);
            }
        } else {
            out.append(text.substr(at, length));
        }
        // `at` moves by the decoded length alone here, so the loop relies on DecodeUtf8 reporting
        // at least one byte.
        at += length;
    }
}

} // namespace prankcall
