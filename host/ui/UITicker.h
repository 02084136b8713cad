#pragma once

#include <limits>
#include <memory>

namespace host {

class Object;

namespace detail {

// The app time of an element's next tick: NoTick when it needs none,
// EveryFrame for a tick in every frame. An element is due in the first frame
// in which Engine::Time() + TickEpsilon reaches it.
inline constexpr double NoTick = std::numeric_limits<double>::infinity();
inline constexpr double EveryFrame = -std::numeric_limits<double>::infinity();
inline constexpr double TickEpsilon = 1e-9;

inline bool IsTickDue(double now, double next)
{
    return now + TickEpsilon >= next;
}

// Something of the UI that advances with the frame loop while it is busy (an
// animation, a delayed step). Only elements that are due are visited, so idle
// views, and views that wait for a later moment, cost nothing per frame.
class Ticked {
public:
    // When Tick next has work. Asked before each tick and after each frame in
    // which the element was due; a change that brings it forward goes through
    // StartTicking.
    virtual double NextTick() const = 0;
    virtual void Tick() = 0;

protected:
    ~Ticked() = default;
};

// Visits `ticked` in the regular step of every frame in which it is due,
// after the component updates, until it needs no more ticks or `owner` is
// destroyed. Calling it again while it is listed has its next tick asked
// again at the end of the current or next pass, whichever comes first.
void StartTicking(const Object& owner, Ticked& ticked);

} // namespace detail

} // namespace host
