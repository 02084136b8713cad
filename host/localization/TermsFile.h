#pragma once

#include "host/localization/Localization.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What a terms file holds, in the shape the localisation keeps it.
struct TermsTables {
    std::vector<LanguageInfo> languages;
    // Language name -> text, per term key.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms;
    bool operator==(const TermsTables&) const = default;
};

// Reads a terms file's text. A malformed one throws std::runtime_error that
// starts with `source` and names the fault.
TermsTables ReadTerms(std::string_view text, std::string_view source);

// The quick walk of ReadTerms, straight into the tables: the usual shape
// ("languages" then "terms", each name once, strings as PlainJsonReader takes
// them) read without JSON values. Nothing for any other text, valid or not,
// which ReadTerms then reads through JSON values.
std::optional<TermsTables> ReadPlainTerms(std::string_view text);

// ReadTerms through JSON values, for any text.
TermsTables ReadTermsThroughJson(std::string_view text, std::string_view source);

// The error of a terms file: "SOURCE: PATH: WHAT", without the path when it
// is empty.
[[noreturn]] void FailTerms(std::string_view source, std::string_view path, std::string_view what);

} // namespace host
