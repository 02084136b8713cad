#pragma once

#include "host/engine/Component.h"
#include "host/localization/Localization.h"
#include "host/ui/Color.h"

#include <string>

namespace host {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label. Its content is either set directly or comes from a term key:
// with a term the label shows the term's translation in the current language
// of the process-wide localisation service and follows every language change
// until the text is set directly or the label is destroyed.
//
// Layout rule for the preferred height (deterministic, no font metrics): a
// character is half the font size wide; a line holds as many characters as
// fit the rectangle's width (at least one); each line of the text (split at
// '\n') takes ceil(characters / per line) lines, an empty line one; a line is
// 1.25 × font size × line spacing high. An empty text is 0 high. Characters
// are counted as UTF-8 code points.
class Text : public Component {
public:
    // Editor values.
    int fontSize = 40;
    float lineSpacing = 1;
    Color color;
    TextAlignment alignment = TextAlignment::UpperLeft;

    const std::string& GetText() const { return _text; }
    // Shows `text` and stops following a term.
    void SetText(std::string text);

    const std::string& Term() const { return _term; }
    // Shows the term's translation now and after every language change. An
    // empty key clears the text and follows nothing.
    void SetTerm(std::string key);

    int CharactersPerLine() const;
    int LineCount() const;
    double LineHeight() const;
    double PreferredHeight() const;

protected:
    void OnDestroy() override;

private:
    void Translate();
    void StopFollowing();

    std::string _text;
    std::string _term;
    LanguageChangedToken _languageToken;
};

} // namespace host
