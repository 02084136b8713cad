#include "host/ui/Text.h"

#include "host/engine/GameObject.h"
#include "host/engine/Object.h"
#include "host/ui/RectLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace host {

namespace {

constexpr double CharacterWidthPerFontSize = 0.5;
constexpr double LineHeightPerFontSize = 1.25;

int CodePoints(std::string_view text)
{
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

} // namespace

void Text::SetText(std::string text)
{
    StopFollowing();
    _term.clear();
    _text = std::move(text);
}

void Text::SetTerm(std::string key)
{
    _term = std::move(key);
    if (_term.empty()) {
        StopFollowing();
        _text.clear();
        return;
    }
    Translate();
    // One subscription serves every term the label follows in turn (a
    // recycled list row sets a new one at each binding): it reads the term of
    // the moment. Weak: a label destroyed without its hooks (an engine reset)
    // must not be reached by a later change.
    if (_languageToken == LanguageChangedToken {}) {
        _languageToken = Localization::Instance().SubscribeLanguageChanged([self = Ref<Text>(this)] {
            if (Text* label = self.Get()) {
                label->Translate();
            }
        });
    }
}

void Text::Translate()
{
    _text = Localization::Instance().Translate(_term);
}

void Text::StopFollowing()
{
    if (_languageToken != LanguageChangedToken {}) {
        Localization::Instance().UnsubscribeLanguageChanged(_languageToken);
        _languageToken = {};
    }
}

void Text::OnDestroy()
{
    StopFollowing();
}

int Text::CharactersPerLine() const
{
    const double characterWidth = std::max(1, fontSize) * CharacterWidthPerFontSize;
    const double width = RectSize(GetGameObject()).width;
    const double fit = std::floor(width / characterWidth);
    // A width as large as a float allows still fits in an int's range.
    return static_cast<int>(std::clamp(fit, 1.0, 1.0e9));
}

int Text::LineCount() const
{
    if (_text.empty()) {
        return 0;
    }
    const int perLine = CharactersPerLine();
    int lines = 0;
    std::string_view rest = _text;
    while (true) {
        const auto end = rest.find('\n');
        const int characters = CodePoints(rest.substr(0, end));
        lines += std::max(1, (characters + perLine - 1) / perLine);
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return lines;
}

double Text::LineHeight() const
{
    return std::max(1, fontSize) * LineHeightPerFontSize * static_cast<double>(lineSpacing);
}

double Text::PreferredHeight() const
{
    return LineCount() * LineHeight();
}

} // namespace host
