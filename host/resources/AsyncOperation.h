#pragma once

namespace host {

// An operation of the host that finishes on the frame loop and tells how far it got.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    virtual bool IsDone() = 0;
    // 0 to 1; 1 once done.
    virtual float Progress() = 0;
};

} // namespace host
