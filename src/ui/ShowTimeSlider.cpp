#include "src/ui/ShowTimeSlider.h"

#include "host/ui/Slider.h"
#include "host/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace prankcall {

namespace {

// Printed from the float: a time too large for an int must not overflow a conversion.
std::string TwoDigits(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02.0f", static_cast<double>(value));
    return buffer;
}

} // namespace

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
    if (!(timeToDisplay > 0.0F)) {
        text->SetText("00:00");
        return;
    }
    const float hours = std::floor(timeToDisplay / 3600.0F);
    const float rest = timeToDisplay - hours * 3600.0F;
    const float minutes = std::floor(rest / 60.0F);
    const float seconds = std::floor(std::fmod(rest, 60.0F));
    if (hours >= 1.0F) {
        text->SetText(TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds));
    } else {
        text->SetText(TwoDigits(minutes) + ":" + TwoDigits(seconds));
    }
}

} // namespace prankcall
