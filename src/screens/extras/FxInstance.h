#pragma once

#include "host/engine/Object.h"

namespace host {
class GameObject;
} // namespace host

namespace prankcall {

// A spawned effect and how long it lives, in seconds.
struct FxInstance {
    host::Ref<host::GameObject> instance;
    float lifeTime = 0;
};

} // namespace prankcall
