#pragma once

#include "host/engine/Component.h"

#include <string>

namespace host {

// Stands in for a skeletal-animation runtime on an object: it plays one
// named animation of its skeleton at a time. Setting one records it on the
// trace, as a user would see the character move.
class SkeletonAnimation : public Component {
public:
    // Replaces the current animation, also with the same name again.
    void SetAnimation(const std::string& name, bool loop = true);

    const std::string& AnimationName() const { return _animation; }
    bool Loop() const { return _loop; }
    // Animations set since the component was made.
    int SetCount() const { return _setCount; }

private:
    std::string _animation;
    bool _loop = true;
    int _setCount = 0;
};

} // namespace host
