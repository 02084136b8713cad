/*
 * Passes the stored name to the localisation service, or compares it with the current language
 * afresh on each call, caching nothing.
 */
#include "host/localization/LanguageSelector.h"

#include "host/localization/Localization.h"

namespace host {

void LanguageSelector::Apply() const
{
    Apply(Localization::Instance());
}

void LanguageSelector::Apply(Localization& localization) const
{
    localization.PickLanguage(_language);
}

bool LanguageSelector::IsCurrent() const
{
    return Localization::Instance().CurrentLanguage() == _language;
}

} // namespace host
