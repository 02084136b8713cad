// Feeds any bytes to the scenario reader as a scenario file. The reader takes
// the text, one command per line of it at most, or refuses it naming one of
// its lines; and the runner's escaping of the text leaves nothing a terminal
// would act on and gives the text back when undone.
#include "app/Scenario.h"
#include "app/ScenarioRules.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Broken(const char* what, std::string_view text)
{
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

// The code point that starts at `at`, moving past it; empty for bytes that
// are no valid UTF-8 (overlong, surrogate, past U+10FFFF, cut short).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        return std::nullopt;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next >> 6) != 0x2) {
            return std::nullopt;
        }
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    at += length;
    return code;
}

bool ActsOnTerminal(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || prankcall::ReordersText(code);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The escaping undone; empty when an escape is none the runner writes.
std::optional<std::string> Unescaped(std::string_view escaped)
{
    std::string text;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            text += escaped[i];
            continue;
        }
        if (++i == escaped.size()) {
            return std::nullopt;
        }
        switch (escaped[i]) {
        case '\\':
            text += '\\';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'x': {
            const int high = i + 1 < escaped.size() ? HexDigit(escaped[i + 1]) : -1;
            const int low = i + 2 < escaped.size() ? HexDigit(escaped[i + 2]) : -1;
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            text += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return text;
}

void CheckEscaping(std::string_view text)
{
    const std::string escaped = prankcall::EscapedText(text);
    for (std::size_t at = 0; at < escaped.size();) {
        const auto code = NextCodePoint(escaped, at);
        if (!code) {
            Broken("the escaped text is not valid UTF-8", text);
        }
        if (ActsOnTerminal(*code)) {
            Broken("the escaped text holds a character a terminal acts on", text);
        }
    }
    if (Unescaped(escaped) != std::string(text)) {
        Broken("the escaped text does not give the text back", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    try {
        const auto scenario = prankcall::Scenario::Parse(text, "fuzz.scenario");
        int previous = 0;
        for (const auto& command : scenario.Commands()) {
            if (command.line <= previous || command.line > lines) {
                Broken("a command off the text's lines", text);
            }
            previous = command.line;
        }
    } catch (const prankcall::ScenarioSyntaxError& error) {
        if (error.Line() < 1 || error.Line() > lines) {
            Broken("a refusal off the text's lines", text);
        }
    }
    CheckEscaping(text);
    return 0;
}
