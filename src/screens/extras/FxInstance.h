#pragma once

#include "host/engine/GameObject.h"
#include "host/engine/Object.h"

namespace prankcall {

// A spawned effect and how long it lives, in seconds.
struct FxInstance {
    host::Ref<host::GameObject> instance;
    float lifeTime = 0;
};

} // namespace prankcall
