#pragma once

#include <memory>

namespace host {

class Object;

namespace detail {

// Something of the UI that advances with the frame loop while it is busy (an
// animation, a delayed step). Only busy elements are visited, so idle views
// cost nothing per frame.
class Ticked {
public:
    // Whether Tick still has work; asked before each tick and after each frame.
    virtual bool NeedsTick() const = 0;
    virtual void Tick() = 0;

protected:
    ~Ticked() = default;
};

// Visits `ticked` in the regular step of every frame, after the component
// updates, until it needs no more ticks or `owner` is destroyed. Calling it
// again while it is visited does nothing.
void StartTicking(const Object& owner, Ticked& ticked);

} // namespace detail

} // namespace host
