#pragma once

#include "host/engine/Component.h"
#include "host/ui/UIEvent.h"
#include "host/ui/UITicker.h"

#include <string>
#include <string_view>

namespace host {

enum class VisibilityState {
    Hidden,
    Showing,
    Visible,
    Hiding,
};

// "Hidden", "Showing", "Visible", "Hiding".
const char* ToString(VisibilityState state);

// A view of the UI framework: a scene object that shows and hides with an
// animation of a set duration in scaled app time, advanced on the frame loop.
// Its object is active while the view is not hidden.
//
// Events, each raised when the moment happens: show started, show finished,
// hide started, hide finished. An instant show or hide still raises both of
// its events, start then finish, at once. A show asked of a hiding view turns
// it round from where it is (show started again, no hide finished).
//
// Timing rules that keep listeners wired in Start working:
// - A show asked before the view has started (typically a view or popup made
//   in this frame) activates the object at once and reads as Showing, but
//   raises its show started in the view's first frame step, after every Start
//   hook of that frame has run.
// - A view that is still hidden at its first frame step deactivates its
//   object then, so a hidden view's tree has run its Start hooks first.
//
// Subclasses that override Awake or Start call this class's version first.
class UIView : public Component, private detail::Ticked {
public:
    // Editor values.
    bool startVisible = false;
    double showDuration = 0.25; // seconds of scaled app time
    double hideDuration = 0.25;
    std::string traceName; // empty: the object's name

    UIEvent<> onShowStarted;
    UIEvent<> onShowFinished;
    UIEvent<> onHideStarted;
    UIEvent<> onHideFinished;

    VisibilityState State() const { return _state; }
    bool IsHidden() const { return _state == VisibilityState::Hidden; }
    bool IsShowing() const { return _state == VisibilityState::Showing; }
    bool IsVisible() const { return _state == VisibilityState::Visible; }
    bool IsHiding() const { return _state == VisibilityState::Hiding; }

    // Ignored while showing or visible.
    void Show();
    // Ends a show in progress at once, or shows without animation.
    void ShowInstant();
    // Ignored while hidden or hiding.
    void Hide();
    // Ends a hide in progress at once, or hides without animation.
    void HideInstant();

    // How far shown: 0 hidden .. 1 visible, moving during the animations.
    double Progress() const;

    // The name under which the trace records the view.
    std::string TraceName() const;

protected:
    void Awake() override;
    void Start() override;

    // "screen" for views; the trace kind of the view's show and hide lines.
    virtual const char* TraceKind() const { return "screen"; }

    // Steps for derived framework classes, run before the event of the same
    // moment; OnBecameHidden runs after the hide finished event, and only
    // when the view is still hidden then.
    virtual void OnShowBegan() { }
    virtual void OnBecameVisible() { }
    virtual void OnBecameHidden() { }
    // Further work of a derived class on the frame loop (delayed steps): the
    // app time from which ExtraTick has work (detail::NoTick: none,
    // detail::EveryFrame: every frame). ExtraTick runs in every tick of the
    // view while there is some, and checks itself whether it is due.
    virtual double NextExtraTick() const { return detail::NoTick; }
    virtual void ExtraTick() { }

    // Asks for frame ticks while there is work (see NextTick); call it when
    // the work comes forward.
    void RequestTick();
    bool HasStarted() const { return _started; }
    // Adds the trace line of a moment of the view: its trace name, then `what`.
    void TraceMoment(std::string_view what) const;

private:
    friend class PopupCatalogue;

    double NextTick() const override;
    void Tick() override;

    void BeginShow(bool instant);
    void FinishShow();
    void BeginHide(bool instant);
    void FinishHide();
    // A fresh popup is hidden whatever its template said.
    void MakeHidden();

    VisibilityState _state = VisibilityState::Hidden;
    bool _touched = false; // a show or hide was asked before Awake
    bool _started = false;
    bool _pendingShow = false;
    bool _pendingInstant = false;
    bool _settleHidden = false;
    double _phaseStart = 0;
    double _phaseFrom = 0; // progress when the current animation began
};

} // namespace host
