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
    // Boxed, so a running hook stays in place while hooks added by it grow
    // the list; removed hooks leave the list only after the frame's runs.
    std::unique_ptr<std::function<void()>> hook;
    bool removed = false;
};

// A list per phase, each in order of registration, so a pass visits only
// its own hooks.
using HookList = std::vector<FrameHook>;

struct FrameState {
    double nextSlow = SlowInterval;
    // The frame length for the frame rate it was worked out for: the rate
    // rarely changes, and a division is slow.
    int deltaRate = 0;
    double rateDelta = 0;

    HookList hooks[2];
    int nextHook = 1;
    bool hookRemoved = false;

    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    // Set under the lock with every post, so that a frame with nothing
    // posted takes no lock.
    std::atomic<bool> hasPosted = false;
};

// Initialised at compile time: no guard to test on every use, and it is
// destroyed after every object that might still call the engine at exit.
constinit FrameState state;

HookList& HooksOf(FramePhase phase)
{
    return state.hooks[phase == FramePhase::Regular ? 0 : 1];
}

// Runs the hooks that were in the list when the pass began, skipping those
// removed meanwhile. Hooks added by a hook first run in the next pass. One
// handler guards the whole pass: a hook that throws is logged like any
// other hook, and the pass goes on with the next one.
[[gnu::always_inline]] inline void RunHooks(HookList& hooks)
{
    const std::size_t count = hooks.size();
    std::size_t i = 0;
    while (i < count) {
        try {
            for (; i < count; ++i) {
                const FrameHook& entry = hooks[i];
                if (!entry.removed) {
                    (*entry.hook)();
                }
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            LogHookError("frame hook", error.what());
            ++i;
        }
    }
}

const ResetRegistration reset { [] { Engine::Reset(); } };

} // namespace

namespace detail {

constinit FrameClock frameClock;

} // namespace detail

void Engine::Step()
{
    auto& clock = detail::frameClock;
    clock.inFrame = true;
    ++clock.frame;
    const int rate = std::max(1, Application::TargetFrameRate());
    if (rate != state.deltaRate) {
        state.deltaRate = rate;
        state.rateDelta = 1.0 / rate;
    }
    clock.delta = state.rateDelta;
    clock.time += clock.delta;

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

    RunHooks(HooksOf(FramePhase::Regular));
    if (clock.time + TimeEpsilon >= state.nextSlow) {
        while (state.nextSlow <= clock.time + TimeEpsilon) {
            state.nextSlow += SlowInterval;
        }
        RunHooks(HooksOf(FramePhase::Slow));
    }
    if (state.hookRemoved) {
        state.hookRemoved = false;
        for (auto& hooks : state.hooks) {
            std::erase_if(hooks, [](const FrameHook& hook) { return hook.removed; });
        }
    }

    ObjectTree::RunEndOfFrame();
    if (const auto requested = SceneList::TakeRequest()) {
        SceneList::Load(*requested);
        // Objects of the new scene that asked to go while coming alive (a
        // second copy of a persistent object) go at the end of this frame,
        // before any of them starts.
        ObjectTree::RunEndOfFrame();
    }
    clock.inFrame = false;
}

void Engine::StepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

void Engine::RunFor(double seconds)
{
    const double until = Time() + seconds;
    while (Time() + TimeEpsilon < until) {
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
    if (InFrame()) {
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
    const int id = state.nextHook++;
    HooksOf(phase).push_back(FrameHook { id, std::make_unique<std::function<void()>>(std::move(hook)) });
    return id;
}

void Engine::RemoveFrameHook(int id)
{
    for (auto& hooks : state.hooks) {
        for (auto& hook : hooks) {
            if (hook.id == id) {
                hook.removed = true;
                state.hookRemoved = true;
            }
        }
    }
}

void Engine::PostToNextFrame(std::function<void()> action)
{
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
    // Move everything out first: destructors may call back into the engine.
    auto objects = ObjectTree::TakeAll();
    HookList regularHooks = std::move(state.hooks[0]);
    HookList slowHooks = std::move(state.hooks[1]);
    state.hooks[0].clear();
    state.hooks[1].clear();
    state.hookRemoved = false;
    SceneList::Reset();
    {
        std::lock_guard lock(state.postMutex);
        state.posted.clear();
        state.hasPosted.store(false, std::memory_order_relaxed);
    }
    detail::frameClock = {};
    state.nextSlow = SlowInterval;
    Screen::Reset();
    Application::Reset();
    objects.persistent.clear();
    objects.scene.clear();
    // Destructors above may have registered hooks or components again.
    state.hooks[0].clear();
    state.hooks[1].clear();
    ObjectTree::ForgetRegistrations();
}

} // namespace host
