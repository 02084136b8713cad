/*
 * Converts between UTF-8 bytes and code points, one code point at a time. The decoder takes the
 * sequence's size and the range of its second byte from the lead byte, then shifts in six bits per
 * continuation byte.
 */
#include "host/engine/Utf8.h"

namespace host {

char32_t DecodeUtf8(const unsigned char* text, std::size_t available, std::size_t& length)
{
    const unsigned char lead = text[0];
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    std::size_t size = 0;
    char32_t code = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        code = lead & 0x0F;
        // After E0, a second byte below A0 would be overlong; after ED, one above 9F would encode
        // a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        code = lead & 0x07;
        // After F0, a second byte below 90 would be overlong; after F4, one above 8F would pass
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return ReplacementCharacter;
    }
    // The length counts accepted bytes only: E2 82 41 returns with length 2, leaving 41 for the
    // next call.
    for (; length < size; ++length) {
        if (length >= available) {
            return ReplacementCharacter;
        }
        const unsigned char next = text[length];
        const unsigned char min = length == 1 ? low : 0x80;
        const unsigned char max = length == 1 ? high : 0xBF;
        if (next < min || next > max) {
            return ReplacementCharacter;
        }
        // For E2 82 AC the code goes from 2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    return code;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        const char bytes[2] = { static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F)) };
        out.append(bytes, 2);
    } else if (code < 0x10000) {
        const char bytes[3] = { static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F)) };
        out.append(bytes, 3);
    } else {
        const char bytes[4] = { static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F)) };
        out.append(bytes, 4);
    }
}

} // namespace host
