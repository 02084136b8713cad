#pragma once

#include "host/engine/ListenerRegistry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One language the terms are written in. The name is what selectors and
// popups carry; the code is an optional short form ("en", "vi").
struct LanguageInfo {
    std::string name;
    std::string code;
    bool operator==(const LanguageInfo&) const = default;
};

// Identifies one language-changed subscription. A default token subscribes
// nothing and unsubscribing it does nothing.
struct LanguageChangedToken {
    std::uint64_t id = 0;
    bool operator==(const LanguageChangedToken&) const = default;
};

// The localisation service: the loaded terms, the languages they are written
// in, the current language and its change event. Main thread only.
//
// Terms file (JSON):
//   { "languages": [ {"name": "English", "code": "en"}, ... ],
//     "terms": { "<key>": { "<language name>": "<text>", ... }, ... } }
class Localization {
public:
    static Localization& Instance();

    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // Replaces every language and term with the file's. A file that cannot be
    // read or is malformed throws std::runtime_error naming the file and the
    // fault, and leaves what was loaded before untouched. The current language
    // stays when the file still offers it, else it becomes the file's first
    // (a change, so the language-changed event is raised).
    void LoadTermsFile(const std::filesystem::path& path);
    // The same for JSON text; `sourceName` starts every error message.
    void LoadTerms(std::string_view jsonText, std::string_view sourceName);

    const std::vector<LanguageInfo>& Languages() const { return _languages; }
    bool HasLanguage(std::string_view name) const;

    // Empty while nothing is loaded.
    const std::string& CurrentLanguage() const { return _current; }
    std::string CurrentLanguageCode() const;

    // Unknown names or codes throw std::invalid_argument and change nothing.
    // Setting the current language again raises no event. A change from one
    // language to another is traced as "language NAME".
    void SetCurrentLanguage(std::string_view name);
    void SetCurrentLanguageCode(std::string_view code);

    // The save file, in the data folder of host::SaveFile, that keeps the
    // language the user picked last: {"language": NAME}.
    static constexpr std::string_view LANGUAGE_FILE = "language.data";

    // Makes the language of the user's last pick current again, and keeps
    // every later pick in the file. Called once the terms are loaded, while
    // the current language is their first. Without a file that language
    // stays. It also stays, with one error line, for a file whose content is
    // no language record or names a language the terms do not have (the next
    // pick replaces it), and for a file the system fails to read even on a
    // second try (the file stays as it is until the next pick).
    void RestorePickedLanguage();
    // A language the user picks: SetCurrentLanguage, then, once the picks are
    // kept, the save of its name, even when it was current already.
    void PickLanguage(std::string_view name);

    // The term's text in the current language. A term (or its text in that
    // language) missing from the data gives the key itself and a warning, so a
    // gap shows up on screen and in the log instead of an empty label.
    std::string Translate(std::string_view key) const;
    // The term's text in the given language, without a warning.
    std::optional<std::string> TryTranslate(std::string_view key, std::string_view language) const;
    bool HasTerm(std::string_view key) const;
    std::vector<std::string> TermKeys() const;

    // The handler runs after the current language changed, once per change.
    // Subscribing or unsubscribing from inside a handler is safe; a handler
    // unsubscribed during a delivery is not called for the rest of it.
    LanguageChangedToken SubscribeLanguageChanged(std::function<void()> handler);
    void UnsubscribeLanguageChanged(LanguageChangedToken token);

    // Drops terms, languages, the current language, every subscription, and
    // the keeping of picks.
    void Reset();

private:
    // Language name -> text, per term key.
    using TermTable = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

    void ChangeCurrent(std::string language);
    void RaiseLanguageChanged();

    std::vector<LanguageInfo> _languages;
    TermTable _terms;
    std::string _current;
    ListenerRegistry<> _languageChanged;
    bool _keepsPicks = false;
};

} // namespace host
