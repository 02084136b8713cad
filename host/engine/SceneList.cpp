/*
 * Keeps a map from build index to a scene's name and build function, and switches between scenes.
 * Load destroys the active scene's objects through ObjectTree and then runs the new build as a
 * hook, while Request only stores an index that TakeRequest hands out once and clears.
 */
#include "host/engine/SceneList.h"

#include "host/engine/HookGuard.h"
#include "host/engine/ObjectTree.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace host {

namespace {

struct SceneEntry {
    std::string name;
    std::function<void()> build;
};

struct SceneState {
    std::map<int, SceneEntry> scenes;
    int activeScene = -1;
};

SceneState& State()
{
    static SceneState state;
    return state;
}

// Apart from the scenes, and initialised at compile time: the frame loop
// asks for it every frame.
constinit std::optional<int> requestedScene;

} // namespace

void SceneList::Register(int buildIndex, std::string name, std::function<void()> build)
{
    State().scenes[buildIndex] = SceneEntry { std::move(name), std::move(build) };
}

void SceneList::CheckExists(int buildIndex)
{
    if (!State().scenes.contains(buildIndex)) {
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    }
}

void SceneList::Load(int buildIndex)
{
    auto& state = State();
    auto found = state.scenes.find(buildIndex);
    if (found == state.scenes.end()) {
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    }
    // The lookup comes first, so an unknown index throws while the old scene still stands.
    ObjectTree::DestroyActiveScene();
    state.activeScene = buildIndex;
    // A copy, so the running function stays alive even if it registers its own index again.
    auto build = found->second.build;
    RunHook("scene build", build);
}

void SceneList::Request(int buildIndex)
{
    // A later request replaces an earlier one: after Request(1) and Request(2), TakeRequest gives
    // 2.
    requestedScene = buildIndex;
}

std::optional<int> SceneList::TakeRequest()
{
    return std::exchange(requestedScene, std::nullopt);
}

int SceneList::ActiveIndex()
{
    return State().activeScene;
}

std::string SceneList::ActiveName()
{
    auto found = State().scenes.find(State().activeScene);
    return found == State().scenes.end() ? std::string() : found->second.name;
}

void SceneList::Reset()
{
    auto& state = State();
    state.scenes.clear();
    state.activeScene = -1;
    requestedScene.reset();
}

} // namespace host
