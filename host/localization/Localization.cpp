/*
 * Keeps the loaded terms and the current language, and answers lookups from them. LoadTerms and
 * SetCurrentLanguage both change the language through ChangeCurrent, which stores the new name
 * before it raises the event, so handlers already translate into the new language. Picks are
 * written to disk only after RestorePickedLanguage has run, and that in turn needs the terms
 * loaded to recognise the saved name. Reset returns to the empty state without raising the event.
 */
#include "host/localization/Localization.h"

#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/localization/TermsFile.h"
#include "host/savefile/SaveFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace host {

namespace {

const ResetRegistration reset { [] { Localization::Instance().Reset(); } };

// The record of the language file.
struct PickedLanguage {
    std::string language;
};

// nlohmann finds this and from_json by argument-dependent lookup, so both must stay in the
// record's namespace.
void to_json(nlohmann::json& json, const PickedLanguage& record)
{
    json = nlohmann::json { { "language", record.language } };
}

void from_json(const nlohmann::json& json, PickedLanguage& record)
{
    // Throws when the key is absent or its value is no string, so such a record is not taken for
    // an empty name.
    json.at("language").get_to(record.language);
}

} // namespace

Localization& Localization::Instance()
{
    static Localization instance;
    return instance;
}

void Localization::LoadTermsFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        FailTerms(path.string(), "", "cannot be opened");
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        FailTerms(path.string(), "", "cannot be read");
    }
    LoadTerms(text.str(), path.string());
}

void Localization::LoadTerms(std::string_view jsonText, std::string_view sourceName)
{
    // Parsed into a local first: if this throws, no member has been touched yet.
    TermsTables parsed = ReadTerms(jsonText, sourceName);
    _languages = std::move(parsed.languages);
    _terms = std::move(parsed.terms);
    // Before the first load the current name is empty, so the first language is taken. A reload
    // that keeps the name raises no event, even if its texts differ. front() relies on at least
    // one language having been read.
    if (!HasLanguage(_current)) {
        ChangeCurrent(_languages.front().name);
    }
}

bool Localization::HasLanguage(std::string_view name) const
{
    return std::any_of(
        _languages.begin(), _languages.end(), [&](const LanguageInfo& info) { return info.name == name; });
}

std::string Localization::CurrentLanguageCode() const
{
    for (const auto& info : _languages) {
        if (info.name == _current) {
            return info.code;
        }
    }
    // Also the answer for a current language whose own code is empty.
    return {};
}

void Localization::SetCurrentLanguage(std::string_view name)
{
    if (!HasLanguage(name)) {
        throw std::invalid_argument("Localization: unknown language '" + std::string(name) + "'");
    }
    if (name != _current) {
        ChangeCurrent(std::string(name));
    }
}

void Localization::SetCurrentLanguageCode(std::string_view code)
{
    // A language may have no code, and without the test for empty an empty request would match it.
    const auto it = std::find_if(_languages.begin(), _languages.end(),
        [&](const LanguageInfo& info) { return !code.empty() && info.code == code; });
    if (it == _languages.end()) {
        throw std::invalid_argument("Localization: unknown language code '" + std::string(code) + "'");
    }
    SetCurrentLanguage(it->name);
}

std::string Localization::Translate(std::string_view key) const
{
    if (auto text = TryTranslate(key, _current)) {
        return *std::move(text);
    }
    std::string warning = "Localization: no text for term '" + std::string(key) + "'";
    if (!_current.empty()) {
        // With nothing loaded there is no language to name in the warning.
        warning += " in " + _current;
    }
    Log::Warning(warning);
    return std::string(key);
}

std::optional<std::string> Localization::TryTranslate(std::string_view key, std::string_view language) const
{
    // The maps compare with std::less<>, so the view is looked up without building a string.
    const auto term = _terms.find(key);
    if (term == _terms.end()) {
        return std::nullopt;
    }
    const auto text = term->second.find(language);
    if (text == term->second.end()) {
        return std::nullopt;
    }
    return text->second;
}

bool Localization::HasTerm(std::string_view key) const
{
    return _terms.find(key) != _terms.end();
}

std::vector<std::string> Localization::TermKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(_terms.size());
    // The map is ordered, so the keys come out sorted.
    for (const auto& [key, texts] : _terms) {
        keys.push_back(key);
    }
    return keys;
}

void Localization::RestorePickedLanguage()
{
    // Set before the file is looked at, so that later picks are saved even when there is no file
    // or it cannot be used.
    _keepsPicks = true;
    const std::string fallback = " " + _current + " stands in for it until a language is picked";
    try {
        if (!SaveFile::Exists(LANGUAGE_FILE)) {
            return;
        }
        const auto record = SaveFile::Load<PickedLanguage>(LANGUAGE_FILE);
        if (!HasLanguage(record.language)) {
            const std::filesystem::path path = SaveFile::DataFolder() / LANGUAGE_FILE;
            Log::Error("Save file \"" + std::string(LANGUAGE_FILE) + "\" (" + path.string() + ") names the language \""
                + record.language + "\", which the terms do not have;" + fallback);
            return;
        }
        // Not PickLanguage, which would write the name just read back to the file. The name was
        // checked above, so this does not throw for an unknown language.
        SetCurrentLanguage(record.language);
    } catch (const SaveFileReadError& error) {
        Log::Error(std::string(error.what()) + ";" + fallback + ", and the file is left as it is");
    } catch (const SaveFileError& error) {
        Log::Error(std::string(error.what()) + ";" + fallback);
    }
}

void Localization::PickLanguage(std::string_view name)
{
    // Comes first because it throws for an unknown name, which therefore never reaches the file.
    // Handlers of the change have run by the time the file is written.
    SetCurrentLanguage(name);
    if (_keepsPicks) {
        SaveFile::Save(LANGUAGE_FILE, PickedLanguage { std::string(name) });
    }
}

LanguageChangedToken Localization::SubscribeLanguageChanged(std::function<void()> handler)
{
    // Calling an empty std::function throws, so it is refused here and not at some later change of
    // language.
    if (!handler) {
        throw std::invalid_argument("Localization: empty language-changed handler");
    }
    return LanguageChangedToken { static_cast<std::uint64_t>(_languageChanged.Add(std::move(handler))) };
}

void Localization::UnsubscribeLanguageChanged(LanguageChangedToken token)
{
    // The default token's id stands for no subscription and is not passed to the registry.
    if (token != LanguageChangedToken {}) {
        _languageChanged.Remove(static_cast<int>(token.id));
    }
}

void Localization::Reset()
{
    _languages.clear();
    _terms.clear();
    _current.clear();
    _languageChanged.Clear();
    _keepsPicks = false;
}

void Localization::ChangeCurrent(std::string language)
{
    // The first language picked when terms load is no change a user sees.
    const bool change = !_current.empty();
    // Overwrites the name that `change` was worked out from, so the order of the two matters.
    _current = std::move(language);
    if (change) {
        Trace::Add("language", _current);
    }
    // Raised for the first language as well, though that one is not traced.
    RaiseLanguageChanged();
}

void Localization::RaiseLanguageChanged()
{
    _languageChanged.Raise();
}

} // namespace host
