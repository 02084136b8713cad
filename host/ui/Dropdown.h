#pragma once

#include "host/engine/Object.h"
#include "host/ui/Selectable.h"

#include <string>
#include <vector>

namespace host {

class Text;

// A choice among option texts, by index. The value-changed event runs on
// every change of the selected index; the caption, when set, shows the
// selected option's text.
class Dropdown : public Selectable {
public:
    Ref<Text> captionText;
    UIEvent<int> onValueChanged;

    const std::vector<std::string>& Options() const { return _options; }
    // The value is clamped to the new options, without the event.
    void SetOptions(std::vector<std::string> options);

    int Value() const { return _value; }
    // Clamped to the options (0 without options).
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    // The selected option's text, empty without options.
    std::string SelectedText() const;

private:
    int Fit(int value) const;
    void ShowCaption();

    std::vector<std::string> _options;
    int _value = 0;
};

} // namespace host
