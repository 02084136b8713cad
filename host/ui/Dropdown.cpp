/*
 * Keeps the selected index within the options and the caption in step with it; only `SetValue`
 * raises the event.
 */
#include "host/ui/Dropdown.h"

#include "host/ui/Text.h"

#include <algorithm>

namespace host {

int Dropdown::Fit(int value) const
{
    if (_options.empty()) {
        return 0;
    }
    // The empty case has returned already, as an upper bound of -1 would be invalid for
    // `std::clamp`.
    return std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options)
{
    _options = std::move(options);
    _value = Fit(_value);
    ShowCaption();
}

void Dropdown::SetValue(int value)
{
    const int fitted = Fit(value);
    // Compared after clamping: with three options and 2 selected, 9 becomes 2 and raises nothing.
    if (fitted == _value) {
        return;
    }
    _value = fitted;
    ShowCaption();
    onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int value)
{
    _value = Fit(value);
    ShowCaption();
}

std::string Dropdown::SelectedText() const
{
    return _options.empty() ? std::string() : _options[static_cast<std::size_t>(_value)];
}

void Dropdown::ShowCaption()
{
    if (Text* caption = captionText.Get()) {
        caption->SetText(SelectedText());
    }
}

} // namespace host
