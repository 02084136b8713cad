/*
 * Splits a time in seconds into whole parts and writes them to a label.
 */
#include "src/core/Utilities.h"

#include "host/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace prankcall {

Utilities::TimeParts Utilities::SplitTime(float seconds)
{
    // For 3725 seconds: 1 hour, rest 125, then 2 minutes and 5 seconds, shown as "01:02:05".
    const float hours = std::floor(seconds / 3600.0F);
    const float rest = seconds - hours * 3600.0F;
    return { hours, std::floor(rest / 60.0F), std::floor(std::fmod(rest, 60.0F)) };
}

std::string Utilities::TwoDigits(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02.0f", static_cast<double>(value));
    return buffer;
}

void Utilities::DisplayTime(host::Text* label, float timeToDisplay)
{
    if (label == nullptr) {
        return;
    }
    // Adding zero turns -0.0 into 0.0, which would otherwise print with a minus sign.
    const float t = timeToDisplay + 0.0F;
    // Negated so that not-a-number, which fails every comparison, also lands here.
    if (!(t >= 0.0F)) {
        label->SetText("00:00");
        return;
    }
    const TimeParts parts = SplitTime(t);
    label->SetText(TwoDigits(parts.hours) + ":" + TwoDigits(parts.minutes) + ":" + TwoDigits(parts.seconds));
}

} // namespace prankcall
