#pragma once

#include "host/engine/Component.h"
#include "host/engine/Object.h"
#include "host/ui/UIEvent.h"
#include "host/ui/UITicker.h"

#include <vector>

namespace host {

class GameObject;
class ProgressText;

// A bar from 0 to 1 whose displayed value moves toward its target: every
// change animates linearly from the value displayed at that moment to the new
// target over animationDuration seconds of scaled app time, advanced on the
// frame loop. Targets outside 0..1 are clamped (a bar shows at most full).
class ProgressBar : public Component, private detail::Ticked {
public:
    // Editor values.
    double animationDuration = 0.3;
    // The fill's rectangle: its right anchor follows the displayed value.
    Ref<GameObject> fill;

    // Raised with the displayed value whenever it changes.
    UIEvent<float> onValueChanged;

    float Value() const { return _value; }
    float TargetValue() const { return _target; }
    bool IsAnimating() const { return _value != _target; }

    void SetValue(float target);
    void SetValueInstant(float value);

    // A text that shows the displayed value, updated with it.
    void AddTextTarget(ProgressText& target);

private:
    double NextTick() const override
    {
        if (IsAnimating()) {
            return detail::EveryFrame;
        }
        return detail::NoTick;
    }
    void Tick() override;
    void Display(float value);

    float _value = 0;
    float _from = 0;
    float _target = 0;
    double _start = 0;
    std::vector<Ref<ProgressText>> _texts;
};

} // namespace host
