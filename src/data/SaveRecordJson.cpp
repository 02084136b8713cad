#include "src/data/SaveRecordJson.h"

#include <charconv>
#include <iterator>
#include <stdexcept>

namespace prankcall::save_record_json {

void Fail(std::string_view record, std::string_view field, const std::string& problem)
{
    std::string where(record);
    if (!field.empty()) {
        where.append(".").append(field);
    }
    throw std::runtime_error(where + ": " + problem);
}

int32_t ParseKey(std::string_view key, std::string_view record, std::string_view field)
{
    const std::string_view digits = key.starts_with('-') ? key.substr(1) : key;
    const bool canonical = !digits.empty() && (digits == "0" || digits.front() != '0') && key != "-0";
    int32_t value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (!canonical || error != std::errc() || end != key.data() + key.size()) {
        Fail(record, field, "key \"" + std::string(key) + "\" is not a 32-bit integer");
    }
    return value;
}

void AppendInt(std::string& text, int32_t value)
{
    char digits[12];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    text.append(digits, written.ptr);
}

void AppendName(std::string& text, std::string_view name)
{
    text.push_back('"');
    text.append(name);
    text.append("\":");
}

void AppendList(std::string& text, const std::vector<int32_t>& list)
{
    text.push_back('[');
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            text.push_back(',');
        }
        AppendInt(text, list[i]);
    }
    text.push_back(']');
}

} // namespace prankcall::save_record_json
