/*
 * Moves a view through hidden, showing, visible and hiding, with the clock as the only measure of
 * an animation. A change of course first saves the progress reached in _phaseFrom, then the Begin
 * step stamps _phaseStart and raises the start event; Progress, NextTick and Tick all work from
 * these two values. Tick finishes an animation once its remaining share of the duration has
 * passed. State is set before events are raised, and checked again after those that further steps
 * follow, because listeners may call back into the view.
 */
#include "host/ui/UIView.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/engine/Trace.h"

#include <algorithm>

namespace host {

namespace {

constexpr double TimeEpsilon = 1e-9;

// An animation's end is tested in every frame from a little before it is due,
// so that rounding in the two forms of the test never makes it late.
constexpr double AnimationWakeMargin = 1e-6;

// With start 10 and length 0.25 the ticks begin at 10.249999, and Tick itself decides whether the
// end is reached.
double AnimationWake(double start, double length)
{
    return start + length - AnimationWakeMargin;
}

} // namespace

const char* ToString(VisibilityState state)
{
    switch (state) {
    case VisibilityState::Hidden:
        return "Hidden";
    case VisibilityState::Showing:
        return "Showing";
    case VisibilityState::Visible:
        return "Visible";
    case VisibilityState::Hiding:
        return "Hiding";
    }
    return "Unknown";
}

void UIView::Awake()
{
    // A show or hide asked before Awake, or MakeHidden, wins over startVisible.
    if (_touched) {
        return;
    }
    if (startVisible) {
        _state = VisibilityState::Visible;
    } else {
        _settleHidden = true;
    }
}

void UIView::Start()
{
    _started = true;
    // Must follow _started: until then NextTick answers NoTick, so earlier requests list nothing.
    // This one picks up a waiting show or settle.
    RequestTick();
}

double UIView::Progress() const
{
    const double elapsed = Engine::Time() - _phaseStart;
    switch (_state) {
    case VisibilityState::Hidden:
        return 0;
    case VisibilityState::Visible:
        return 1;
    case VisibilityState::Showing:
        if (_pendingShow) {
            // The phase start is not stamped yet, so elapsed means nothing here.
            return _phaseFrom;
        }
        // The speed is that of a full show, wherever it began: from 0.4 with a duration of 0.25,
        // 0.1 seconds later gives 0.4 + 0.4 = 0.8.
        return showDuration <= 0 ? 1 : std::clamp(_phaseFrom + elapsed / showDuration, 0.0, 1.0);
    case VisibilityState::Hiding:
        return hideDuration <= 0 ? 0 : std::clamp(_phaseFrom - elapsed / hideDuration, 0.0, 1.0);
    }
    return 0;
}

std::string UIView::TraceName() const
{
    return traceName.empty() ? GetGameObject().Name() : traceName;
}

void UIView::TraceMoment(std::string_view what) const
{
    const std::string& name = traceName.empty() ? GetGameObject().Name() : traceName;
    std::string text;
    text.reserve(name.size() + what.size());
    text.append(name).append(what);
    Trace::Add(TraceEntry { TraceKind(), std::move(text) });
}

void UIView::Show()
{
    if (_state == VisibilityState::Showing || _state == VisibilityState::Visible) {
        return;
    }
    _touched = true;
    _settleHidden = false;
    if (!_started) {
        // Read before the state changes, since Progress depends on the state.
        _phaseFrom = Progress();
        _state = VisibilityState::Showing;
        _pendingShow = true;
        _pendingInstant = false;
        GetGameObject().SetActive(true);
        RequestTick();
        return;
    }
    _phaseFrom = Progress();
    BeginShow(false);
}

void UIView::ShowInstant()
{
    if (_state == VisibilityState::Visible) {
        return;
    }
    if (_state == VisibilityState::Showing) {
        if (_pendingShow) {
            // Show started has not been raised yet, so finishing now would put the events out of
            // order; Tick passes the flag to BeginShow.
            _pendingInstant = true;
        } else {
            FinishShow();
        }
        return;
    }
    _touched = true;
    _settleHidden = false;
    if (!_started) {
        Show();
        // Set after Show, which clears the flag.
        _pendingInstant = true;
        return;
    }
    _phaseFrom = Progress();
    BeginShow(true);
}

void UIView::Hide()
{
    if (_state == VisibilityState::Hidden || _state == VisibilityState::Hiding) {
        return;
    }
    _touched = true;
    if (_pendingShow) {
        // The show never began: nothing to animate back.
        _pendingShow = false;
        _phaseFrom = 0;
        // Both hide events are still raised, although show started never was.
        BeginHide(true);
        return;
    }
    _phaseFrom = Progress();
    BeginHide(false);
}

void UIView::HideInstant()
{
    if (_state == VisibilityState::Hidden) {
        return;
    }
    _touched = true;
    if (_state == VisibilityState::Hiding) {
        FinishHide();
        return;
    }
    _phaseFrom = _pendingShow ? 0 : Progress();
    _pendingShow = false;
    BeginHide(true);
}

void UIView::BeginShow(bool instant)
{
    _state = VisibilityState::Showing;
    _pendingShow = false;
    // Stamped before the listeners run, so that Progress is right when they ask for it.
    _phaseStart = Engine::Time();
    if (!GetGameObject().ActiveSelf()) {
        GetGameObject().SetActive(true);
    }
    TraceMoment(" show");
    OnShowBegan();
    onShowStarted.Invoke();
    // A listener may have changed course.
    if (_state != VisibilityState::Showing || _pendingShow) {
        // A listener that called ShowInstant has already finished the show, and one that called
        // Hide has begun a hide; going on would raise show finished twice or undo the hide.
        return;
    }
    if (instant || showDuration <= 0) {
        FinishShow();
    } else {
        RequestTick();
    }
}

void UIView::FinishShow()
{
    _state = VisibilityState::Visible;
    TraceMoment(" visible");
    OnBecameVisible();
    onShowFinished.Invoke();
}

void UIView::BeginHide(bool instant)
{
    _state = VisibilityState::Hiding;
    _phaseStart = Engine::Time();
    onHideStarted.Invoke();
    if (_state != VisibilityState::Hiding) {
        return;
    }
    if (instant || hideDuration <= 0) {
        FinishHide();
    } else {
        RequestTick();
    }
}

void UIView::FinishHide()
{
    _state = VisibilityState::Hidden;
    TraceMoment(" hidden");
    onHideFinished.Invoke();
    if (_state != VisibilityState::Hidden) {
        // A listener that showed the view again needs its object to stay active.
        return;
    }
    if (GetGameObject().ActiveSelf()) {
        GetGameObject().SetActive(false);
    }
    OnBecameHidden();
}

void UIView::MakeHidden()
{
    _state = VisibilityState::Hidden;
    // Keeps a later Awake from applying startVisible or asking for the settling step. The object's
    // own activity is left as it is.
    _touched = true;
    _pendingShow = false;
    _settleHidden = false;
    _phaseFrom = 0;
}

void UIView::RequestTick()
{
    if (NextTick() != detail::NoTick) {
        detail::StartTicking(*this, *this);
    }
}

double UIView::NextTick() const
{
    if (!_started) {
        return detail::NoTick;
    }
    if (_pendingShow || _settleHidden) {
        return detail::EveryFrame;
    }
    const double extra = NextExtraTick();
    if (_state == VisibilityState::Showing) {
        // Only the missing part takes time: from 0.4 with a duration of 0.25, the end is 0.6 *
        // 0.25 = 0.15 seconds after the start.
        return std::min(extra, AnimationWake(_phaseStart, (1 - _phaseFrom) * showDuration));
    }
    if (_state == VisibilityState::Hiding) {
        return std::min(extra, AnimationWake(_phaseStart, _phaseFrom * hideDuration));
    }
    return extra;
}

void UIView::Tick()
{
    if (_pendingShow) {
        BeginShow(_pendingInstant);
    } else if (_settleHidden) {
        // Left set, it would keep NextTick at EveryFrame.
        _settleHidden = false;
        if (_state == VisibilityState::Hidden && GetGameObject().ActiveSelf()) {
            GetGameObject().SetActive(false);
        }
    }
    const double elapsed = Engine::Time() - _phaseStart + TimeEpsilon;
    if (_state == VisibilityState::Showing && !_pendingShow && elapsed >= (1 - _phaseFrom) * showDuration) {
        FinishShow();
    } else if (_state == VisibilityState::Hiding && elapsed >= _phaseFrom * hideDuration) {
        FinishHide();
    }
    // Asked after the transitions, so that work their listeners added or dropped counts in this
    // tick.
    if (NextExtraTick() != detail::NoTick) {
        ExtraTick();
    }
}

} // namespace host
