#pragma once

#include <cstddef>
#include <string>

namespace host {

class GameObject;

// Reuses objects built from templates instead of destroying them. A returned
// object is deactivated where it is and handed out again by the next spawn of
// its template; an object the pool did not build (placed in a scene) is only
// deactivated, and a later spawn never hands it out. Main thread only.
class ObjectPool {
public:
    // An active object of the template at `path` (a resource path) under
    // `parent`: a returned one when there is one, else a fresh build.
    // std::invalid_argument when the path holds no template.
    static GameObject& Spawn(const std::string& path, GameObject* parent);
    // Deactivates the object and keeps it for the next spawn of its
    // template. Returning it twice keeps it once.
    static void Return(GameObject& object);

    // Returned objects of the template that are still alive.
    static std::size_t PooledCount(const std::string& path);
    // Objects spawned and returned since the last reset.
    static int SpawnCount();
    static int ReturnCount();
};

} // namespace host
