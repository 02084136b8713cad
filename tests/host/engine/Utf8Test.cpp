/*
 * Decodes byte strings through the UTF-8 decoder and compares code points, for well-formed and
 * broken input, then checks the encoder by decoding what it wrote.
 */
#include "host/engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Walks the text by the length each decoding step reports, so a wrong length shows up as wrong or
// extra codes.
std::vector<char32_t> Decode(const std::string& text)
{
    std::vector<char32_t> codes;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 0;
        codes.push_back(host::DecodeUtf8(bytes + at, text.size() - at, length));
        // A step must consume at least one byte, or the loop would not advance.
        EXPECT_GE(length, 1U);
        at += length;
    }
    return codes;
}

TEST(Utf8Test, DecodesWellFormedSequencesAndReplacesTheMaximalBrokenPrefix)
{
    constexpr char32_t R = host::ReplacementCharacter;
    struct Case {
        std::string text;
        std::vector<char32_t> codes;
    };
    // One replacement covers the longest prefix that could still have become a character. E2 82 is
    // such a prefix, so it gives one R. ED allows no A0 after it, so each of its three bytes gives
    // its own.
    const Case cases[] = {
        { "a", { U'a' } },
        { "\xc3\xa9", { 0xE9 } },
        { "\xe2\x82\xac", { 0x20AC } },
        { "\xf0\x9f\x98\x80", { 0x1F600 } },
        { "\xf4\x8f\xbf\xbf", { 0x10FFFF } },
        { "\x80", { R } },
        { "\xc0\xaf", { R, R } }, // overlong: the lead starts nothing
        { "\xed\xa0\x80", { R, R, R } }, // an encoded surrogate
        { "\xf4\x90\x80\x80", { R, R, R, R } }, // past U+10FFFF
        { "\xe2\x82(", { R, U'(' } }, // cut short: one replacement for the prefix
        { "\xf0\x9f\x98", { R } }, // cut short at the end
        { "\xff!", { R, U'!' } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.text), c.codes) << c.text;
    }
}

TEST(Utf8Test, EncodesEveryLength)
{
    // These code points take 1, 2, 3, 4 and 4 bytes; the last is the highest there is.
    for (char32_t code :
        { char32_t { 0x41 }, char32_t { 0xE9 }, char32_t { 0x20AC }, char32_t { 0x1F600 }, char32_t { 0x10FFFF } }) {
        std::string text;
        host::AppendUtf8(text, code);
        EXPECT_EQ(Decode(text), std::vector<char32_t> { code });
    }
}

} // namespace
