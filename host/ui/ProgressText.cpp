/*
 * Formats the last progress value and prefix into a label, which is looked up again on each write.
 */
#include "host/ui/ProgressText.h"

#include "host/engine/GameObject.h"
#include "host/ui/Text.h"

#include <cmath>

namespace host {

void ProgressText::SetPrefix(std::string prefix)
{
    _prefix = std::move(prefix);
    Write();
}

void ProgressText::Display(float progress)
{
    _progress = progress;
    Write();
}

void ProgressText::Write()
{
    Text* label = text.Get();
    if (label == nullptr) {
        label = GetGameObject().GetComponent<Text>();
    }
    if (label != nullptr) {
        // Rounds to the nearest whole percent, so 0.456 is written as 46%.
        label->SetText(_prefix + std::to_string(std::lround(_progress * 100.0F)) + "%");
    }
}

} // namespace host
