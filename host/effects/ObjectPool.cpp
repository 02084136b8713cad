/*
 * Hands out objects by template path and takes them back for reuse. Spawn prefers the
 * longest-waiting returned object and builds one only when none is usable; Return finds an
 * object's path in the list of built objects. Both first prune handles whose objects are gone.
 */
#include "host/effects/ObjectPool.h"

#include "host/engine/GameObject.h"
#include "host/engine/Object.h"
#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/resources/Resources.h"

#include <algorithm>
#include <map>
#include <vector>

namespace host {

namespace {

struct Built {
    Ref<GameObject> object;
    std::string path;
};

struct PoolState {
    // Every live object the pool built, with its template path. Weak
    // handles: a destroyed object never matches, even at a reused address.
    std::vector<Built> built;
    // Returned objects by template path, oldest first.
    std::map<std::string, std::vector<Ref<GameObject>>> free;
    int spawned = 0;
    int returned = 0;
};

PoolState& State()
{
    static PoolState state;
    return state;
}

const ResetRegistration reset { [] { State() = PoolState {}; } };

// Drops handles of destroyed objects from both lists, so they do not pile up over a long run.
void Prune(PoolState& state)
{
    std::erase_if(state.built, [](const Built& entry) { return !entry.object; });
    for (auto& [path, objects] : state.free) {
        std::erase_if(objects, [](const Ref<GameObject>& object) { return !object; });
    }
}

bool Holds(const std::vector<Ref<GameObject>>& objects, const GameObject& object)
{
    return std::any_of(
        objects.begin(), objects.end(), [&object](const Ref<GameObject>& o) { return o.Get() == &object; });
}

} // namespace

GameObject& ObjectPool::Spawn(const std::string& path, GameObject* parent)
{
    PoolState& state = State();
    Prune(state);
    ++state.spawned;
    auto& objects = state.free[path];
    while (!objects.empty()) {
        // Copied and removed before the test, so an unusable candidate also leaves the list and
        // the loop moves on.
        Ref<GameObject> candidate = objects.front();
        objects.erase(objects.begin());
        GameObject* object = candidate.Get();
        if (object == nullptr || object->IsDestroyRequested()) {
            continue;
        }
        // Parented before activation, so the object becomes active already in its new place.
        object->SetParent(parent);
        object->SetActive(true);
        Trace::Add("pool", "spawn " + path + " (reused)");
        return *object;
    }
    GameObject& built = Resources::Instantiate(path, parent);
    state.built.push_back({ Ref<GameObject>(built), path });
    Trace::Add("pool", "spawn " + path);
    return built;
}

void ObjectPool::Return(GameObject& object)
{
    PoolState& state = State();
    Prune(state);
    // Counts every call, including repeated returns and objects the pool did not build.
    ++state.returned;
    object.SetActive(false);
    Trace::Add("pool", "return " + object.Name());
    const auto origin = std::find_if(state.built.begin(), state.built.end(),
        [&object](const Built& entry) { return entry.object.Get() == &object; });
    if (origin == state.built.end()) {
        return;
    }
    auto& objects = state.free[origin->path];
    // Without this check, an object returned twice would be listed twice, and two spawns would
    // hand out the same object.
    if (!Holds(objects, object)) {
        objects.emplace_back(object);
    }
}

// Looks up without pruning or adding an entry for an unknown path, so dead objects and those about
// to be destroyed are filtered out in the count.
std::size_t ObjectPool::PooledCount(const std::string& path)
{
    PoolState& state = State();
    const auto found = state.free.find(path);
    if (found == state.free.end()) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(found->second.begin(), found->second.end(),
        [](const Ref<GameObject>& object) { return object && !object->IsDestroyRequested(); }));
}

int ObjectPool::SpawnCount()
{
    return State().spawned;
}

int ObjectPool::ReturnCount()
{
    return State().returned;
}

} // namespace host
