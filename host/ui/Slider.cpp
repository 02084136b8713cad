/*
 * Passes every value set through one fitting step; only SetValue raises the event, after storing
 * the new value.
 */
#include "host/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace host {

float Slider::Fit(float value) const
{
    // The two limits may be given in reverse, while std::clamp needs the lower one first.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    float fitted = std::isnan(value) ? low : std::clamp(value, low, high);
    if (wholeNumbers) {
        fitted = std::round(fitted);
    }
    return fitted;
}

void Slider::SetValue(float value)
{
    const float fitted = Fit(value);
    if (fitted == _value) {
        return;
    }
    _value = fitted;
    onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value)
{
    _value = Fit(value);
}

float Slider::NormalizedValue() const
{
    if (maxValue == minValue) {
        return 0;
    }
    // Measured from minValue even when reversed: 4 between 10 and 0 gives 0.6.
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0F, 1.0F);
}

} // namespace host
