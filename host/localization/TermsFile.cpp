/*
 * Turns the text of a terms file into a language list and a table of texts per term key. A quick
 * walk with PlainJsonReader goes first; its helpers pass one reader along and answer false at the
 * first thing they do not expect, whether that is an error or just an unusual layout. The text is
 * then read again from the start through JSON values, and that second pass either accepts it or
 * throws with the path of the fault. Both passes read the languages before the terms, because each
 * text is checked against the language list.
 */
#include "host/localization/TermsFile.h"

#include "host/json/PlainJsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace host {

namespace {

using Texts = std::map<std::string, std::string, std::less<>>;

// Compares names only, exactly and case-sensitively; a language's code is not accepted in place of
// its name.
bool IsKnown(const std::vector<LanguageInfo>& languages, std::string_view name)
{
    return std::any_of(languages.begin(), languages.end(), [&](const LanguageInfo& info) { return info.name == name; });
}

// One language record: "name", and "code" if any, each once, in any order.
bool TakeLanguage(PlainJsonReader& reader, LanguageInfo& language)
{
    if (!reader.Take('{')) {
        return false;
    }
    bool named = false;
    bool coded = false;
    do {
        std::string_view member;
        std::string_view value;
        if (!reader.TakeString(member) || !reader.Take(':') || !reader.TakeString(value)) {
            return false;
        }
        if (member == "name" && !named) {
            named = true;
            language.name = value;
        } else if (member == "code" && !coded) {
            coded = true;
            language.code = value;
        } else {
            // An unexpected member or a second "name" or "code" lands here and ends the quick
            // walk.
            return false;
        }
    } while (reader.Take(','));
    // "code" may be absent and then stays empty, but a record without a non-empty name is refused.
    return reader.Take('}') && named && !language.name.empty();
}

bool TakeLanguages(PlainJsonReader& reader, std::vector<LanguageInfo>& languages)
{
    if (!reader.Take('[')) {
        return false;
    }
    // The body runs before any check for ']', so an empty array fails here and is left for the
    // JSON pass to report as "empty". A trailing comma fails too, since another record has to
    // follow it.
    do {
        LanguageInfo language;
        if (!TakeLanguage(reader, language)) {
            return false;
        }
        // Empty codes do not clash: two languages without a code are fine, two that both have "en"
        // are not.
        const bool repeated = std::any_of(languages.begin(), languages.end(), [&](const LanguageInfo& earlier) {
            return earlier.name == language.name || (!language.code.empty() && earlier.code == language.code);
        });
        if (repeated) {
            return false;
        }
        languages.push_back(std::move(language));
    } while (reader.Take(','));
    return reader.Take(']');
}

bool TakeTexts(PlainJsonReader& reader, const std::vector<LanguageInfo>& languages, Texts& texts)
{
    if (!reader.Take('{')) {
        return false;
    }
    // An empty object is valid, but the loop below needs at least one member, so it is handled
    // first.
    if (reader.Take('}')) {
        return true;
    }
    do {
        std::string_view language;
        std::string_view text;
        // The order matters: the text is stored only once its language is known to be in the list.
        // emplace reports false for a language already present, so a repeated one ends the walk
        // instead of being dropped silently.
        if (!reader.TakeString(language) || !reader.Take(':') || !reader.TakeString(text)
            || !IsKnown(languages, language) || !texts.emplace(language, text).second) {
            return false;
        }
    } while (reader.Take(','));
    return reader.Take('}');
}

bool TakeTerms(PlainJsonReader& reader, TermsTables& tables)
{
    if (!reader.Take('{')) {
        return false;
    }
    if (reader.Take('}')) {
        return true;
    }
    do {
        std::string_view key;
        if (!reader.TakeString(key) || !reader.Take(':')) {
            return false;
        }
        // The entry is made before its texts are read, so a term with an empty object still gets
        // an empty table. A key seen twice gives added == false.
        const auto [term, added] = tables.terms.try_emplace(std::string(key));
        if (!added || !TakeTexts(reader, tables.languages, term->second)) {
            return false;
        }
    } while (reader.Take(','));
    return reader.Take('}');
}

bool TakeName(PlainJsonReader& reader, std::string_view name)
{
    std::string_view taken;
    return reader.TakeString(taken) && taken == name && reader.Take(':');
}

} // namespace

TermsTables ReadTerms(std::string_view text, std::string_view source)
{
    if (auto plain = ReadPlainTerms(text)) {
        return *std::move(plain);
    }
    return ReadTermsThroughJson(text, source);
}

std::optional<TermsTables> ReadPlainTerms(std::string_view text)
{
    PlainJsonReader reader(text);
    TermsTables tables;
    // The && chain fixes the order of the file and stops at the first mismatch. TakeTerms depends
    // on the languages already being in the tables.
    const bool read = reader.Take('{') && TakeName(reader, "languages") && TakeLanguages(reader, tables.languages)
        && reader.Take(',') && TakeName(reader, "terms") && TakeTerms(reader, tables) && reader.Take('}')
        && reader.AtEnd();
    if (!read) {
        // Whatever was read so far is discarded with the local tables, so no half-filled result
        // gets out.
        return std::nullopt;
    }
    return tables;
}

TermsTables ReadTermsThroughJson(std::string_view text, std::string_view source)
{
    nlohmann::json root;
    try {
        root = PlainJsonReader::Parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        FailTerms(source, "", std::string("not valid JSON: ") + error.what());
    }
    if (!root.is_object()) {
        FailTerms(source, "", "not a JSON object");
    }

    TermsTables parsed;
    const auto languages = root.find("languages");
    if (languages == root.end()) {
        FailTerms(source, "languages", "missing");
    }
    if (!languages->is_array()) {
        FailTerms(source, "languages", "not an array");
    }
    if (languages->empty()) {
        FailTerms(source, "languages", "empty");
    }
    for (std::size_t i = 0; i < languages->size(); ++i) {
        const auto& entry = (*languages)[i];
        // The index counts from 0: a second language without a name is reported as
        // "languages[1].name: missing".
        const std::string path = "languages[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            FailTerms(source, path, "not an object");
        }
        LanguageInfo language;
        const auto name = entry.find("name");
        if (name == entry.end()) {
            FailTerms(source, path + ".name", "missing");
        }
        if (!name->is_string()) {
            FailTerms(source, path + ".name", "not a string");
        }
        language.name = name->get<std::string>();
        if (language.name.empty()) {
            FailTerms(source, path + ".name", "empty");
        }
        if (const auto code = entry.find("code"); code != entry.end()) {
            if (!code->is_string()) {
                FailTerms(source, path + ".code", "not a string");
            }
            language.code = code->get<std::string>();
        }
        // Only earlier entries are compared, so the fault is reported at the later of two
        // duplicates.
        for (const auto& earlier : parsed.languages) {
            if (earlier.name == language.name) {
                FailTerms(source, path + ".name", "duplicate language '" + language.name + "'");
            }
            if (!language.code.empty() && earlier.code == language.code) {
                FailTerms(source, path + ".code", "duplicate code '" + language.code + "'");
            }
        }
        parsed.languages.push_back(std::move(language));
    }

    // Looked up by name in the parsed root, so "terms" may come before "languages" in the text,
    // and other root members are ignored.
    const auto terms = root.find("terms");
    if (terms == root.end()) {
        FailTerms(source, "terms", "missing");
    }
    if (!terms->is_object()) {
        FailTerms(source, "terms", "not an object");
    }
    for (const auto& [key, texts] : terms->items()) {
        const std::string path = "terms." + key;
        if (!texts.is_object()) {
            FailTerms(source, path, "not an object");
        }
        // Creates the table even when the term has no texts, as the quick walk does, so both
        // passes give equal tables.
        auto& table = parsed.terms[key];
        for (const auto& item : texts.items()) {
            const std::string& language = item.key();
            const auto& value = item.value();
            const bool known = IsKnown(parsed.languages, language);
            if (!known || !value.is_string()) {
                std::string field = path;
                field.append(".").append(language);
                // When the language is unknown and the value is not a string either, "unknown
                // language" is reported.
                FailTerms(source, field, known ? "not a string" : "unknown language");
            }
            table.emplace(language, value.get<std::string>());
        }
    }
    return parsed;
}

// Never returns, which the checks above rely on: they use an iterator or value right after the
// call that rejects a bad one. For example, source "a.json", path "terms" and what "missing" give
// "a.json: terms: missing".
void FailTerms(std::string_view source, std::string_view path, std::string_view what)
{
    std::string message(source);
    message += ": ";
    if (!path.empty()) {
        message += path;
        message += ": ";
    }
    message += what;
    throw std::runtime_error(message);
}

} // namespace host
