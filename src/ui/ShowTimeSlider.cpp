/*
 * Puts a playing time on a slider as a fraction of the total and writes it as clock text, leaving
 * the split into parts and the padding to Utilities.
 */
#include "src/ui/ShowTimeSlider.h"

#include "host/ui/Slider.h"
#include "host/ui/Text.h"
#include "src/core/Utilities.h"

#include <stdexcept>
#include <string>

namespace prankcall {

void ShowTimeSlider::ShowTime(float runTime, float totalTime)
{
    host::Slider* bar = slider.Get();
    if (bar == nullptr) {
        throw std::logic_error("ShowTimeSlider has no slider");
    }
    bar->SetValue(runTime / totalTime);
    DisplayTime(textTime.Get(), runTime);
}

void ShowTimeSlider::DisplayTime(host::Text* text, float timeToDisplay)
{
    if (text == nullptr) {
        return;
    }
    // The comparison is negated so that NaN, for which > gives false, also ends up as "00:00".
    if (!(timeToDisplay > 0.0F)) {
        text->SetText("00:00");
        return;
    }
    const Utilities::TimeParts parts = Utilities::SplitTime(timeToDisplay);
    const std::string minutesAndSeconds
        = Utilities::TwoDigits(parts.minutes) + ":" + Utilities::TwoDigits(parts.seconds);
    text->SetText(
        parts.hours >= 1.0F ? Utilities::TwoDigits(parts.hours) + ":" + minutesAndSeconds : minutesAndSeconds);
}

} // namespace prankcall
