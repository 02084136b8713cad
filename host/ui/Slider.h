#pragma once

#include "host/ui/Selectable.h"

namespace host {

// A value between a minimum and a maximum, set by dragging or in code. The
// value-changed event runs on every change, not on a set to the same value.
class Slider : public Selectable {
public:
    // Editor values.
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    UIEvent<float> onValueChanged;

    float Value() const { return _value; }
    // Clamped to the range (and rounded with whole numbers).
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Where the value sits in the range, 0..1.
    float NormalizedValue() const;

private:
    float Fit(float value) const;

    float _value = 0;
};

} // namespace host
