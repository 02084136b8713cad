#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"

#include <string>

namespace host {

class Text;

// Writes a progress value into a text as the prefix followed by the whole
// percent (rounded): "Loading 45%". The text is `text` when set, else the
// Text on the same object.
class ProgressText : public Component {
public:
    Ref<Text> text;

    const std::string& Prefix() const { return _prefix; }
    // Rewrites the text with the last value shown.
    void SetPrefix(std::string prefix);

    void Display(float progress);
    float Progress() const { return _progress; }

private:
    void Write();

    std::string _prefix;
    float _progress = 0;
};

} // namespace host
