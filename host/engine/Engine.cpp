#include "host/engine/Engine.h"

#include "host/engine/HookGuard.h"
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace host {

namespace {

constexpr int ActiveScene = 0;
constexpr int PersistentScene = 1;
constexpr double TimeEpsilon = 1e-9;
constexpr double SlowInterval = 1.0 / 7.0;

struct SceneEntry {
    std::string name;
    std::function<void()> build;
};

struct FrameHook {
    int id;
    FramePhase phase;
    // Shared, so a run survives the list growing and a hook keeps its own state.
    std::shared_ptr<std::function<void()>> hook;
    bool removed = false;
};

template<class F> struct Listeners {
    std::map<int, F> entries;
    int next = 1;
    int Add(F f)
    {
        entries.emplace(next, std::move(f));
        return next++;
    }
    template<class... A> void Raise(const A&... args)
    {
        auto copy = entries;
        for (auto& entry : copy) {
            auto& listener = entry.second;
            RunHook("listener", [&] { listener(args...); });
        }
    }
};

using ObjectList = std::vector<std::unique_ptr<GameObject>>;

struct EngineState {
    double time = 0;
    double delta = 0;
    int64_t frame = 0;
    bool inFrame = false;
    double nextSlow = SlowInterval;

    ObjectList roots[2];
    std::vector<Ref<Component>> components;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;

    std::map<int, SceneEntry> scenes;
    int activeScene = -1;
    std::optional<int> requestedScene;

    std::vector<FrameHook> hooks;
    int nextHook = 1;

    std::mutex postMutex;
    std::vector<std::function<void()>> posted;

    int screenWidth = 1080;
    int screenHeight = 2400;
    int targetFrameRate = 30;
    bool isPlaying = true;
    std::vector<std::string> openedURLs;
    std::string absoluteURL;
    Listeners<std::function<void(const std::string&)>> deepLinkListeners;
    Listeners<std::function<void(const std::string&)>> openURLListeners;
    Listeners<std::function<void(int)>> frameRateListeners;
};

EngineState& State()
{
    static EngineState state;
    return state;
}

const ResetRegistration reset { [] { Engine::Reset(); } };

} // namespace

// The engine's access to the private parts of objects and components.
struct EngineAccess {
    static ObjectList& OwnerList(GameObject& object)
    {
        return object._parent != nullptr ? object._parent->_children : State().roots[RootOf(object)._scene];
    }

    static GameObject& RootOf(GameObject& object)
    {
        GameObject* root = &object;
        while (root->_parent != nullptr) {
            root = root->_parent;
        }
        return *root;
    }

    static std::unique_ptr<GameObject> Detach(GameObject& object)
    {
        auto& list = OwnerList(object);
        auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &object; });
        if (found == list.end()) {
            throw std::logic_error("object not found in its owner: " + object._name);
        }
        auto owned = std::move(*found);
        list.erase(found);
        return owned;
    }

    static GameObject& Make(std::string name, GameObject* parent, bool active)
    {
        auto object = std::make_unique<GameObject>(GameObjectKey {}, std::move(name));
        object->_activeSelf = active;
        GameObject& ref = *object;
        if (parent != nullptr) {
            object->_parent = parent;
            parent->_children.push_back(std::move(object));
        } else {
            object->_scene = ActiveScene;
            State().roots[ActiveScene].push_back(std::move(object));
        }
        if (ref.ActiveInHierarchy()) {
            ref.ActivateComponents();
        }
        return ref;
    }

    // OnDisable, then OnDestroy for components that came alive, over a subtree.
    static void RunDestroyHooks(GameObject& object)
    {
        object._destroyRequested = true;
        for (std::size_t i = 0; i < object._components.size(); ++i) {
            RunComponentDestroyHooks(*object._components[i]);
        }
        for (std::size_t i = 0; i < object._children.size(); ++i) {
            RunDestroyHooks(*object._children[i]);
        }
    }

    static void RunComponentDestroyHooks(Component& component)
    {
        component._destroyRequested = true;
        component.RunDisable();
        if (component._awoken) {
            component._awoken = false;
            RunHook("OnDestroy", [&] { component.OnDestroy(); });
        }
    }

    static void DestroyNow(GameObject& object)
    {
        RunDestroyHooks(object);
        auto owned = Detach(object);
        owned.reset();
    }

    static void DestroyNow(Component& component)
    {
        RunComponentDestroyHooks(component);
        auto& list = component._gameObject->_components;
        auto found
            = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == &component; });
        if (found != list.end()) {
            auto owned = std::move(*found);
            list.erase(found);
        }
    }

    // A component whose destroy is already requested never starts.
    static bool IsBeingDestroyed(const Component& component)
    {
        if (component._destroyRequested) {
            return true;
        }
        for (const GameObject* object = component._gameObject; object != nullptr; object = object->_parent) {
            if (object->_destroyRequested) {
                return true;
            }
        }
        return false;
    }

    static void RunPendingStarts()
    {
        auto& state = State();
        std::vector<Ref<Component>> waiting;
        while (!state.pendingStart.empty()) {
            auto batch = std::move(state.pendingStart);
            state.pendingStart.clear();
            for (auto& ref : batch) {
                Component* component = ref.Get();
                if (component == nullptr || component->_started || IsBeingDestroyed(*component)) {
                    continue;
                }
                if (!component->IsActiveAndEnabled() || !component->_awoken) {
                    waiting.push_back(ref);
                    continue;
                }
                component->_started = true;
                RunHook("Start", [&] { component->Start(); });
            }
        }
        state.pendingStart = std::move(waiting);
    }

    static void RunUpdates()
    {
        auto& state = State();
        const std::size_t count = state.components.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = state.components[i].Get();
            if (component != nullptr && component->_started && !component->_destroyRequested
                && component->IsActiveAndEnabled()) {
                RunHook("Update", [&] { component->Update(); });
            }
        }
    }

    static void RunEndOfFrame()
    {
        auto& state = State();
        while (!state.destroyObjects.empty() || !state.destroyComponents.empty()) {
            auto components = std::move(state.destroyComponents);
            state.destroyComponents.clear();
            for (auto& ref : components) {
                if (Component* component = ref.Get()) {
                    DestroyNow(*component);
                }
            }
            auto objects = std::move(state.destroyObjects);
            state.destroyObjects.clear();
            for (auto& ref : objects) {
                if (GameObject* object = ref.Get()) {
                    DestroyNow(*object);
                }
            }
        }
        std::erase_if(state.components, [](const Ref<Component>& ref) { return !ref; });
    }

    static void DoLoadScene(int buildIndex)
    {
        auto& state = State();
        auto found = state.scenes.find(buildIndex);
        if (found == state.scenes.end()) {
            throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
        }
        auto& roots = state.roots[ActiveScene];
        while (!roots.empty()) {
            DestroyNow(*roots.back());
        }
        state.activeScene = buildIndex;
        auto build = found->second.build;
        RunHook("scene build", build);
    }

    static void Visit(ObjectList& list, const std::function<bool(GameObject&)>& visit, bool& stop)
    {
        for (std::size_t i = 0; i < list.size() && !stop; ++i) {
            GameObject& object = *list[i];
            if (!object._activeSelf) {
                continue;
            }
            if (visit(object)) {
                stop = true;
                return;
            }
            Visit(object._children, visit, stop);
        }
    }
};

GameObject& GameObject::Create(std::string name, GameObject* parent)
{
    return EngineAccess::Make(std::move(name), parent, true);
}

GameObject& GameObject::CreateInactive(std::string name, GameObject* parent)
{
    return EngineAccess::Make(std::move(name), parent, false);
}

void GameObject::SetParent(GameObject* parent)
{
    if (parent == _parent) {
        return;
    }
    for (const GameObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->_parent) {
        if (ancestor == this) {
            throw std::invalid_argument("cannot parent " + _name + " under its own descendant");
        }
    }
    const bool wasActive = ActiveInHierarchy();
    auto owned = EngineAccess::Detach(*this);
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(std::move(owned));
    } else {
        _scene = ActiveScene;
        State().roots[ActiveScene].push_back(std::move(owned));
    }
    PropagateActivity(wasActive);
}

void Engine::Step()
{
    auto& state = State();
    state.inFrame = true;
    ++state.frame;
    state.delta = 1.0 / std::max(1, state.targetFrameRate);
    state.time += state.delta;

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(state.postMutex);
        posted.swap(state.posted);
    }
    for (auto& action : posted) {
        RunHook("queued action", action);
    }

    EngineAccess::RunPendingStarts();
    EngineAccess::RunUpdates();

    auto runHooks = [&state](FramePhase phase) {
        const std::size_t count = state.hooks.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!state.hooks[i].removed && state.hooks[i].phase == phase) {
                auto hook = state.hooks[i].hook;
                RunHook("frame hook", *hook);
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
    std::erase_if(state.hooks, [](const FrameHook& hook) { return hook.removed; });

    EngineAccess::RunEndOfFrame();
    if (state.requestedScene) {
        const int index = *state.requestedScene;
        state.requestedScene.reset();
        EngineAccess::DoLoadScene(index);
        // Objects of the new scene that asked to go while coming alive (a
        // second copy of a persistent object) go at the end of this frame,
        // before any of them starts.
        EngineAccess::RunEndOfFrame();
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
    if (object._destroyRequested) {
        return;
    }
    object._destroyRequested = true;
    State().destroyObjects.emplace_back(object);
}

void Engine::Destroy(Component& component)
{
    if (component._destroyRequested) {
        return;
    }
    component._destroyRequested = true;
    State().destroyComponents.emplace_back(component);
}

void Engine::DontDestroyOnLoad(GameObject& object)
{
    if (object._parent != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object.Path());
        return;
    }
    if (object._scene == PersistentScene) {
        return;
    }
    auto owned = EngineAccess::Detach(object);
    object._scene = PersistentScene;
    State().roots[PersistentScene].push_back(std::move(owned));
}

void Engine::VisitActiveObjects(const std::function<bool(GameObject&)>& visit)
{
    bool stop = false;
    EngineAccess::Visit(State().roots[ActiveScene], visit, stop);
    if (!stop) {
        EngineAccess::Visit(State().roots[PersistentScene], visit, stop);
    }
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
    std::vector<GameObject*> roots;
    for (auto& list : State().roots) {
        for (auto& object : list) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

void Engine::RegisterScene(int buildIndex, std::string name, std::function<void()> build)
{
    State().scenes[buildIndex] = SceneEntry { std::move(name), std::move(build) };
}

void Engine::LoadScene(int buildIndex)
{
    if (!State().scenes.contains(buildIndex)) {
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    }
    if (State().inFrame) {
        State().requestedScene = buildIndex;
    } else {
        EngineAccess::DoLoadScene(buildIndex);
    }
}

int Engine::ActiveSceneIndex()
{
    return State().activeScene;
}

std::string Engine::ActiveSceneName()
{
    auto found = State().scenes.find(State().activeScene);
    return found == State().scenes.end() ? std::string() : found->second.name;
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook)
{
    auto& state = State();
    const int id = state.nextHook++;
    state.hooks.push_back(FrameHook { id, phase, std::make_shared<std::function<void()>>(std::move(hook)) });
    return id;
}

void Engine::RemoveFrameHook(int id)
{
    for (auto& hook : State().hooks) {
        if (hook.id == id) {
            hook.removed = true;
        }
    }
}

void Engine::PostToNextFrame(std::function<void()> action)
{
    auto& state = State();
    std::lock_guard lock(state.postMutex);
    state.posted.push_back(std::move(action));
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

void Engine::RegisterComponent(Component& component)
{
    auto& state = State();
    state.components.emplace_back(component);
    state.pendingStart.emplace_back(component);
}

void Engine::Reset()
{
    auto& state = State();
    // Move everything out first: destructors may call back into the engine.
    ObjectList scene = std::move(state.roots[ActiveScene]);
    ObjectList persistent = std::move(state.roots[PersistentScene]);
    std::vector<FrameHook> hooks = std::move(state.hooks);
    state.roots[ActiveScene].clear();
    state.roots[PersistentScene].clear();
    state.hooks.clear();
    state.components.clear();
    state.pendingStart.clear();
    state.destroyObjects.clear();
    state.destroyComponents.clear();
    state.scenes.clear();
    state.activeScene = -1;
    state.requestedScene.reset();
    {
        std::lock_guard lock(state.postMutex);
        state.posted.clear();
    }
    state.time = 0;
    state.delta = 0;
    state.frame = 0;
    state.inFrame = false;
    state.nextSlow = SlowInterval;
    state.screenWidth = 1080;
    state.screenHeight = 2400;
    state.targetFrameRate = 30;
    state.isPlaying = true;
    state.openedURLs.clear();
    state.absoluteURL.clear();
    state.deepLinkListeners = {};
    state.openURLListeners = {};
    state.frameRateListeners = {};
    persistent.clear();
    scene.clear();
    // Destructors above may have registered hooks or components again.
    state.hooks.clear();
    state.components.clear();
    state.pendingStart.clear();
}

int Screen::Width()
{
    return State().screenWidth;
}
int Screen::Height()
{
    return State().screenHeight;
}

void Screen::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("screen size must be positive");
    }
    State().screenWidth = width;
    State().screenHeight = height;
}

int Application::TargetFrameRate()
{
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int frameRate)
{
    State().targetFrameRate = frameRate;
    State().frameRateListeners.Raise(frameRate);
}

bool Application::IsPlaying()
{
    return State().isPlaying;
}
void Application::SetIsPlaying(bool playing)
{
    State().isPlaying = playing;
}

void Application::OpenURL(const std::string& url)
{
    State().openedURLs.push_back(url);
    State().openURLListeners.Raise(url);
}

const std::vector<std::string>& Application::OpenedURLs()
{
    return State().openedURLs;
}
const std::string& Application::AbsoluteURL()
{
    return State().absoluteURL;
}
void Application::SetAbsoluteURL(std::string url)
{
    State().absoluteURL = std::move(url);
}

int Application::AddDeepLinkListener(std::function<void(const std::string&)> listener)
{
    return State().deepLinkListeners.Add(std::move(listener));
}

void Application::RemoveDeepLinkListener(int id)
{
    State().deepLinkListeners.entries.erase(id);
}

void Application::ActivateDeepLink(const std::string& url)
{
    State().absoluteURL = url;
    State().deepLinkListeners.Raise(url);
}

int Application::AddOpenURLListener(std::function<void(const std::string&)> listener)
{
    return State().openURLListeners.Add(std::move(listener));
}

void Application::RemoveOpenURLListener(int id)
{
    State().openURLListeners.entries.erase(id);
}

int Application::AddFrameRateListener(std::function<void(int)> listener)
{
    return State().frameRateListeners.Add(std::move(listener));
}

void Application::RemoveFrameRateListener(int id)
{
    State().frameRateListeners.entries.erase(id);
}

void LogHookError(const std::string& what, const char* message)
{
    Log::Error("Exception in " + what + ": " + message);
}

} // namespace host
