/*
 * Stores the latest animation and its loop flag, counting and tracing every call, even for an
 * unchanged name.
 */
#include "host/effects/SkeletonAnimation.h"

#include "host/engine/GameObject.h"
#include "host/engine/Trace.h"

namespace host {

void SkeletonAnimation::SetAnimation(const std::string& name, bool loop)
{
    _animation = name;
    _loop = loop;
    ++_setCount;
    Trace::Add("animation", GetGameObject().Path() + " " + name + (loop ? " loop" : " once"));
}

} // namespace host
