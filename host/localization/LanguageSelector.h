#pragma once

#include "host/engine/Component.h"

#include <string>

namespace host {

class Localization;

// Carries one language name, set in the editor on a language toggle or
// button, and makes it the current language when applied.
class LanguageSelector : public Component {
public:
    LanguageSelector() = default;
    explicit LanguageSelector(std::string language)
        : _language(std::move(language))
    {
    }

    const std::string& Language() const { return _language; }
    void SetLanguage(std::string language) { _language = std::move(language); }

    // The user's pick of the selector's language in the process-wide
    // localisation service (Localization::PickLanguage); an unknown name
    // throws std::invalid_argument and changes nothing.
    void Apply() const;
    void Apply(Localization& localization) const;

    // The selector's language is the current one.
    bool IsCurrent() const;

private:
    std::string _language;
};

} // namespace host
