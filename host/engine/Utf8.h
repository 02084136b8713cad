#pragma once

#include <cstddef>
#include <string>

namespace host {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at the start of `text` (`available` > 0 bytes)
// and sets `length` to the bytes it took. A broken sequence (stray
// continuation, overlong form, encoded surrogate, past U+10FFFF, cut short)
// gives U+FFFD and takes its maximal valid prefix, so decoding resumes at the
// first byte that could not belong to it.
char32_t DecodeUtf8(const unsigned char* text, std::size_t available, std::size_t& length);

// Appends a code point (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

} // namespace host
