#include "src/core/Utilities.h"

#include "host/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace prankcall {

namespace {

// Whole number of at least two digits. Printed from the float itself: a time
// too large for an int must not overflow a conversion.
std::string TwoDigits(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02.0f", static_cast<double>(value));
    return buffer;
}

} // namespace

void Utilities::DisplayTime(host::Text* label, float timeToDisplay)
{
    if (label == nullptr) {
        return;
    }
    const float t = timeToDisplay + 0.0F;
    if (!(t >= 0.0F)) {
        label->SetText("00:00");
        return;
    }
    const float hours = std::floor(t / 3600.0F);
    const float rest = t - hours * 3600.0F;
    const float minutes = std::floor(rest / 60.0F);
    const float seconds = std::floor(std::fmod(rest, 60.0F));
    label->SetText(TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds));
}

} // namespace prankcall
