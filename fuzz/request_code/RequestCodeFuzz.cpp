// Feeds any bytes to the decimal reader of request codes and remote lists. A code it
// accepts must be the same number a plain decimal reading of the text gives,
// and must print back as the digits of the text without blanks, sign or
// leading zeros.
#include "src/core/DecimalText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Broken(const char* what, std::string_view text)
{
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto code = prankcall::ReadDecimalInt32(input);
    if (!code) {
        return 0;
    }
    std::string_view digits = input;
    while (!digits.empty() && IsBlank(digits.front())) {
        digits.remove_prefix(1);
    }
    while (!digits.empty() && IsBlank(digits.back())) {
        digits.remove_suffix(1);
    }
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        Broken("a code without digits", input);
    }
    std::string expected(digits);
    if (negative && expected != "0") {
        expected.insert(expected.begin(), '-');
    }
    if (std::to_string(*code) != expected) {
        Broken("the code is not the number of the text", input);
    }
    return 0;
}
