// Feeds any bytes to the JSON reader. What it reads must write as text the
// reader takes back; from then on writing and reading must give back exactly
// the same value. (Not from the first value: strings of the input may hold
// bytes that are no UTF-8, which the writer turns into U+FFFD, so two names
// of an object can become one.)
#include "src/bridge/JsonValue.h"
#include "src/bridge/Parser.h"
#include "src/bridge/Serializer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Broken(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", what, text.c_str());
    std::abort();
}

prankcall::JsonValue ReadBack(const std::string& written)
{
    try {
        return prankcall::Parser::Parse(written);
    } catch (const std::runtime_error& error) {
        Broken(error.what(), written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    prankcall::JsonValue value;
    try {
        value = prankcall::Parser::Parse(input);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const prankcall::JsonValue reread = ReadBack(prankcall::Serializer::Serialize(value));
    const std::string written = prankcall::Serializer::Serialize(reread);
    if (ReadBack(written) != reread) {
        Broken("value changed on its way through the writer and the reader", written);
    }
    if (prankcall::Serializer::Serialize(ReadBack(written)) != written) {
        Broken("text changed on its way through the reader and the writer", written);
    }
    return 0;
}
