/*
 * Moves a bar's displayed value toward its target and passes each change to the fill, the attached
 * texts and the listeners. SetValue records where and when the move starts, and Tick interpolates
 * from there. Ticking ends once the displayed value equals the target.
 */
#include "host/ui/ProgressBar.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/ui/ProgressText.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// NaN becomes 0: it never equals itself, so as a target it would keep IsAnimating true for good.
float Clamp01(float value)
{
    return std::isnan(value) ? 0.0F : std::clamp(value, 0.0F, 1.0F);
}

} // namespace

void ProgressBar::SetValue(float target)
{
    _target = Clamp01(target);
    _from = _value;
    _start = Engine::Time();
    if (animationDuration <= 0) {
        Display(_target);
        return;
    }
    if (IsAnimating()) {
        detail::StartTicking(*this, *this);
    }
}

void ProgressBar::SetValueInstant(float value)
{
    _target = Clamp01(value);
    Display(_target);
}

void ProgressBar::Tick()
{
    const double fraction = std::min(1.0, (Engine::Time() - _start + 1e-9) / animationDuration);
    // The last step assigns the target itself, since IsAnimating compares floats exactly.
    Display(fraction >= 1.0 ? _target : static_cast<float>(_from + (_target - _from) * fraction));
}

void ProgressBar::Display(float value)
{
    if (value == _value) {
        return;
    }
    _value = value;
    if (GameObject* bar = fill.Get()) {
        bar->Rect().anchorMax.x = _value;
    }
    for (const auto& ref : _texts) {
        if (ProgressText* text = ref.Get()) {
            text->Display(_value);
        }
    }
    onValueChanged.Invoke(_value);
}

void ProgressBar::AddTextTarget(ProgressText& target)
{
    _texts.emplace_back(target);
    target.Display(_value);
}

} // namespace host
