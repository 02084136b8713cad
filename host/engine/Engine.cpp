#include "host/engine/Engine.h"

#include "host/engine/HookGuard.h"
#include "host/engine/Log.h"
#include "host/engine/ObjectTree.h"
#include "host/engine/ProcessState.h"
#include "host/engine/SceneList.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace host {

namespace {

constexpr double TimeEpsilon = 1e-9;
constexpr double SlowInterval = 1.0 / 7.0;

struct FrameHook {
    int id;
    FramePhase phase;
    // Boxed, so a running hook stays in place while hooks added by it grow
    // the list; removed hooks leave the list only after the frame's runs.
    std::unique_ptr<std::function<void()>> hook;
    bool removed = false;
};

struct FrameState {
    double time = 0;
    double delta = 0;
    int64_t frame = 0;
    bool inFrame = false;
    double nextSlow = SlowInterval;

    std::vector<FrameHook> hooks;
    int nextHook = 1;
    bool hookRemoved = false;

    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    // Set under the lock with every post, so that a frame with nothing
    // posted takes no lock.
    std::atomic<bool> hasPosted = false;
};

FrameState& State()
{
    static FrameState state;
    return state;
}

const ResetRegistration reset { [] { Engine::Reset(); } };

} // namespace

void Engine::Step()
{
    auto& state = State();
    state.inFrame = true;
    ++state.frame;
    state.delta = 1.0 / std::max(1, Application::TargetFrameRate());
    state.time += state.delta;

    if (state.hasPosted.load(std::memory_order_acquire)) {
        std::vector<std::function<void()>> posted;
        {
            std::lock_guard lock(state.postMutex);
            posted.swap(state.posted);
            state.hasPosted.store(false, std::memory_order_relaxed);
        }
        for (auto& action : posted) {
            RunHook("queued action", action);
        }
    }

    ObjectTree::RunPendingStarts();
    ObjectTree::RunUpdates();

    auto runHooks = [&state](FramePhase phase) {
        const std::size_t count = state.hooks.size();
        for (std::size_t i = 0; i < count; ++i) {
            const FrameHook& entry = state.hooks[i];
            if (!entry.removed && entry.phase == phase) {
                const std::function<void()>& hook = *entry.hook;
                RunHook("frame hook", hook);
            }
        }
    };
    runHooks(FramePhase::Regular);
    if (state.time + TimeEpsilon >= state.nextSlow) {
        while (state.nextSlow <= state.time + TimeEpsilon) {
            state.nextSlow += SlowInterval;
        }
        runHooks(FramePhase::Slow);
    }
    if (state.hookRemoved) {
        state.hookRemoved = false;
        std::erase_if(state.hooks, [](const FrameHook& hook) { return hook.removed; });
    }

    ObjectTree::RunEndOfFrame();
    if (const auto requested = SceneList::TakeRequest()) {
        SceneList::Load(*requested);
        // Objects of the new scene that asked to go while coming alive (a
        // second copy of a persistent object) go at the end of this frame,
        // before any of them starts.
        ObjectTree::RunEndOfFrame();
    }
    state.inFrame = false;
}

void Engine::StepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

void Engine::RunFor(double seconds)
{
    const double until = State().time + seconds;
    while (State().time + TimeEpsilon < until) {
        Step();
    }
}

bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) {
            return true;
        }
        Step();
    }
    return predicate();
}

double Engine::Time()
{
    return State().time;
}

double Engine::DeltaTime()
{
    return State().delta;
}

int64_t Engine::FrameCount()
{
    return State().frame;
}

bool Engine::InFrame()
{
    return State().inFrame;
}

double Engine::SlowTickInterval()
{
    return SlowInterval;
}

void Engine::Destroy(GameObject& object)
{
    ObjectTree::RequestDestroy(object);
}

void Engine::Destroy(Component& component)
{
    ObjectTree::RequestDestroy(component);
}

void Engine::DontDestroyOnLoad(GameObject& object)
{
    ObjectTree::MakePersistent(object);
}

void Engine::VisitActiveObjects(const std::function<bool(GameObject&)>& visit)
{
    ObjectTree::VisitActive(visit);
}

GameObject* Engine::FindObject(const std::string& name)
{
    GameObject* found = nullptr;
    VisitActiveObjects([&](GameObject& object) {
        if (object.Name() == name) {
            found = &object;
            return true;
        }
        return false;
    });
    return found;
}

std::vector<GameObject*> Engine::RootObjects()
{
    return ObjectTree::Roots();
}

void Engine::RegisterScene(int buildIndex, std::string name, std::function<void()> build)
{
    SceneList::Register(buildIndex, std::move(name), std::move(build));
}

void Engine::LoadScene(int buildIndex)
{
    SceneList::CheckExists(buildIndex);
    if (State().inFrame) {
        SceneList::Request(buildIndex);
    } else {
        SceneList::Load(buildIndex);
    }
}

int Engine::ActiveSceneIndex()
{
    return SceneList::ActiveIndex();
}

std::string Engine::ActiveSceneName()
{
    return SceneList::ActiveName();
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook)
{
    auto& state = State();
    const int id = state.nextHook++;
    state.hooks.push_back(FrameHook { id, phase, std::make_unique<std::function<void()>>(std::move(hook)) });
    return id;
}

void Engine::RemoveFrameHook(int id)
{
    for (auto& hook : State().hooks) {
        if (hook.id == id) {
            hook.removed = true;
            State().hookRemoved = true;
        }
    }
}

void Engine::PostToNextFrame(std::function<void()> action)
{
    auto& state = State();
    std::lock_guard lock(state.postMutex);
    state.posted.push_back(std::move(action));
    state.hasPosted.store(true, std::memory_order_release);
}

void Engine::PostNativeMessage(std::string objectName, std::string method, std::string argument)
{
    PostToNextFrame([objectName = std::move(objectName), method = std::move(method), argument = std::move(argument)] {
        GameObject* target = FindObject(objectName);
        if (target == nullptr) {
            Log::Warning("native message " + method + " for unknown object " + objectName + " dropped");
            return;
        }
        if (!target->SendMessage(method, argument)) {
            Log::Warning("native message " + method + " has no handler on " + objectName + "; dropped");
        }
    });
}

void Engine::Reset()
{
    auto& state = State();
    // Move everything out first: destructors may call back into the engine.
    auto objects = ObjectTree::TakeAll();
    std::vector<FrameHook> hooks = std::move(state.hooks);
    state.hooks.clear();
    state.hookRemoved = false;
    SceneList::Reset();
    {
        std::lock_guard lock(state.postMutex);
        state.posted.clear();
        state.hasPosted.store(false, std::memory_order_relaxed);
    }
    state.time = 0;
    state.delta = 0;
    state.frame = 0;
    state.inFrame = false;
    state.nextSlow = SlowInterval;
    Screen::Reset();
    Application::Reset();
    objects.persistent.clear();
    objects.scene.clear();
    // Destructors above may have registered hooks or components again.
    state.hooks.clear();
    ObjectTree::ForgetRegistrations();
}

} // namespace host
