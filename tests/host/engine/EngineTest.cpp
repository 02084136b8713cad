/*
 * Drives frames by hand to check component life cycles, destruction, scene loads, the clock,
 * native messages, the log and the reset. Components append their callbacks to one shared list,
 * and tests compare it with the complete expected order, so they clear it after setup steps they
 * do not want to assert. Together these orders fix the shape of a frame: native messages come
 * before updates, starts before updates, regular hooks after updates, and destruction and
 * requested scene loads at the end.
 */
#include "host/engine/Engine.h"
#include "host/engine/Device.h"
#include "host/engine/Log.h"
#include "host/engine/Trace.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;
using testing::ElementsAre;

// Shared by the components and hooks of this file. The fixture empties it last in its SetUp, so
// whatever the base SetUp may cause to be appended is dropped too.
std::vector<std::string> events;

// Records each life cycle callback as "name.Callback", so one list shows how several components
// interleave.
class Probe : public host::Component {
public:
    explicit Probe(std::string name)
        : _name(std::move(name))
    {
    }
    // Lets a test check how often the component updated without comparing the event list.
    int updates = 0;

protected:
    void Awake() override { events.push_back(_name + ".Awake"); }
    void OnEnable() override { events.push_back(_name + ".OnEnable"); }
    void Start() override { events.push_back(_name + ".Start"); }
    void Update() override
    {
        ++updates;
        events.push_back(_name + ".Update");
    }
    void OnDisable() override { events.push_back(_name + ".OnDisable"); }
    void OnDestroy() override { events.push_back(_name + ".OnDestroy"); }

private:
    std::string _name;
};

class EngineTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        events.clear();
    }
};

TEST_F(EngineTest, TwoComponentsComeAliveAtOnceAndStartBeforeTheirFirstUpdate)
{
    auto& object = GameObject::Create("object");
    object.AddComponent<Probe>("a");
    // The marker shows that Awake and OnEnable run inside AddComponent: a's callbacks stand before
    // it, b's after it.
    events.push_back("between");
    object.AddComponent<Probe>("b");
    EXPECT_THAT(events, ElementsAre("a.Awake", "a.OnEnable", "between", "b.Awake", "b.OnEnable"));

    events.clear();
    Engine::Step();
    // The starts form a pass of their own: b starts before a gets its first update.
    EXPECT_THAT(events, ElementsAre("a.Start", "b.Start", "a.Update", "b.Update"));

    events.clear();
    Engine::Step();
    EXPECT_THAT(events, ElementsAre("a.Update", "b.Update"));
}

// Destroys its target in its first update.
class Killer : public host::Component {
public:
    explicit Killer(host::Ref<GameObject> target)
        : _target(std::move(target))
    {
    }
    // Written during Update and read by the test after the step, so the killer itself has to
    // outlive that step.
    bool sawTargetAfterDestroy = false;

protected:
    void Update() override
    {
        // Get yields null once the target is gone, so in later frames this component does nothing.
        if (auto* target = _target.Get()) {
            Engine::Destroy(*target);
            // Looks the object up by handle and by name right after the request. The name is fixed
            // here, so a target has to be called "victim" for the result to be true.
            sawTargetAfterDestroy = _target.IsAlive() && Engine::FindObject("victim") != nullptr;
            events.push_back("destroy requested");
        }
    }

private:
    host::Ref<GameObject> _target;
};

TEST_F(EngineTest, DestroyInTheMiddleOfAFrameTakesEffectAtItsEnd)
{
    auto& object = GameObject::Create("victim");
    auto& probe = object.AddComponent<Probe>("v");
    host::Ref<GameObject> handle(object);
    host::Ref<Probe> probeHandle(probe);

    Engine::Step(); // v starts
    auto& killer = GameObject::Create("killer").AddComponent<Killer>(handle);
    events.clear();
    Engine::Step(); // killer starts and destroys the victim during its update
    EXPECT_TRUE(killer.sawTargetAfterDestroy);
    // The victim was registered first, so its update comes before the request. Its OnDisable and
    // OnDestroy follow only when the updates are over.
    EXPECT_THAT(events, ElementsAre("v.Update", "destroy requested", "v.OnDisable", "v.OnDestroy"));
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_FALSE(probeHandle.IsAlive());
    EXPECT_EQ(Engine::FindObject("victim"), nullptr);
}

TEST_F(EngineTest, AnObjectDestroyedBeforeItsFirstFrameNeverStarts)
{
    auto& parent = GameObject::Create("parent");
    // Awake and OnEnable run here, inside AddComponent, so the child has to be disabled and
    // destroyed properly. Destroying the parent takes the child along before any Start.
    GameObject::Create("child", &parent).AddComponent<Probe>("c");
    Engine::Destroy(parent);
    events.clear();
    Engine::Step();
    EXPECT_THAT(events, ElementsAre("c.OnDisable", "c.OnDestroy"));
}

TEST_F(EngineTest, ADestroyedObjectStaysForTheRestOfTheFrame)
{
    auto& object = GameObject::Create("victim");
    host::Ref<GameObject> handle(object);
    GameObject::Create("killer").AddComponent<Killer>(handle);
    object.AddComponent<Probe>("v"); // registered after the killer: updates after the destroy request
    // A regular hook runs after the updates, so it sees whether the victim lasts beyond them. It
    // holds the local handle by reference and is removed before that handle goes out of scope.
    const int hook = Engine::AddFrameHook(host::FramePhase::Regular, [&handle] {
        if (handle.IsAlive() && Engine::FindObject("victim") != nullptr) {
            events.push_back("hook sees victim");
        }
    });
    events.clear();
    Engine::Step();
    EXPECT_THAT(events,
        ElementsAre("v.Start", "destroy requested", "v.Update", "hook sees victim", "v.OnDisable", "v.OnDestroy"));
    EXPECT_FALSE(handle.IsAlive());

    events.clear();
    // The hook is still registered in this frame, so the empty list also shows that it no longer
    // finds the victim.
    Engine::Step();
    EXPECT_TRUE(events.empty());
    Engine::RemoveFrameHook(hook);
}

TEST_F(EngineTest, ADestroyRequestedWhileASceneBuildsTakesEffectAtTheEndOfThatFrame)
{
    class SelfDestroyer : public host::Component {
    protected:
        void Awake() override { Engine::Destroy(GetGameObject()); }
    };
    // The first component requests the destroy while the scene is still being built. The Probe
    // added after it still gets Awake and OnEnable, but never Start.
    Engine::RegisterScene(0, "First", [] {
        auto& object = GameObject::Create("copy");
        object.AddComponent<SelfDestroyer>();
        object.AddComponent<Probe>("copy");
    });
    const int hook = Engine::AddFrameHook(host::FramePhase::Regular, [] {
        // The frame count is already 1 during the first step, so the load is requested exactly
        // there. Building the scene and destroying the object both happen before that Step
        // returns.
        if (Engine::FrameCount() == 1) {
            Engine::LoadScene(0);
        }
    });
    Engine::Step();
    EXPECT_THAT(events, ElementsAre("copy.Awake", "copy.OnEnable", "copy.OnDisable", "copy.OnDestroy"));
    EXPECT_EQ(Engine::FindObject("copy"), nullptr);
    EXPECT_EQ(Engine::ActiveSceneIndex(), 0);
    Engine::RemoveFrameHook(hook);
}

TEST_F(EngineTest, TheLogKeepsEveryLineWithItsLevel)
{
    std::vector<std::string> heard;
    const int listener
        = host::Log::AddListener([&heard](const host::LogLine& line) { heard.push_back(host::ToString(line.level)); });
    host::Log::Info("one");
    host::Log::Warning("two");
    host::Log::Error("three");
    host::Log::RemoveListener(listener);
    // Logged after the listener was removed: the log holds four lines, while the listener heard
    // three.
    host::Log::Info("four");

    const auto lines = host::Log::Lines();
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0].level, host::LogLevel::Info);
    EXPECT_EQ(lines[1].level, host::LogLevel::Warning);
    EXPECT_EQ(lines[2].level, host::LogLevel::Error);
    EXPECT_EQ(lines[2].text, "three");
    EXPECT_EQ(host::Log::Count(host::LogLevel::Info), 2U);
    // Contains matches any part of a line: "hre" is found inside "three".
    EXPECT_TRUE(host::Log::Contains("hre"));
    EXPECT_FALSE(host::Log::Contains("five"));
    EXPECT_THAT(heard, ElementsAre("info", "warning", "error"));
    host::Log::Clear();
    EXPECT_TRUE(host::Log::Lines().empty());
}

TEST_F(EngineTest, InactiveObjectsComeAliveWhenActivated)
{
    auto& parent = GameObject::CreateInactive("parent");
    // The child is active itself but has an inactive parent, so adding a component wakes nothing
    // yet.
    auto& child = GameObject::Create("child", &parent);
    child.AddComponent<Probe>("c");
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_THAT(events, ElementsAre("c.Awake", "c.OnEnable"));

    events.clear();
    parent.SetActive(false);
    // Awake belongs to the first activation only; switching off and on again gives just OnDisable
    // and OnEnable.
    parent.SetActive(true);
    EXPECT_THAT(events, ElementsAre("c.OnDisable", "c.OnEnable"));
}

TEST_F(EngineTest, AComponentThatDeactivatesItsObjectStopsTheOthersFromComingAlive)
{
    class Deactivator : public host::Component {
    protected:
        // Runs in the middle of the object's activation, before the Probe that was added second
        // has had its turn.
        void Awake() override { GetGameObject().SetActive(false); }
    };
    auto& object = GameObject::CreateInactive("object");
    object.AddComponent<Deactivator>();
    object.AddComponent<Probe>("p");
    object.SetActive(true);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_TRUE(events.empty());
    // The Deactivator has had its Awake and does not get it again, so this time the object stays
    // active and the Probe comes alive.
    object.SetActive(true);
    EXPECT_THAT(events, ElementsAre("p.Awake", "p.OnEnable"));
}

TEST_F(EngineTest, DisabledComponentsGetNoUpdateAndStartWaitsForEnable)
{
    auto& object = GameObject::Create("object");
    auto& probe = object.AddComponent<Probe>("p");
    // The Probe was enabled when it was added, so it has already had Awake and OnEnable. Its Start
    // is still owed and must wait until it is enabled again.
    probe.SetEnabled(false);
    Engine::StepFrames(2);
    EXPECT_EQ(probe.updates, 0);
    events.clear();
    probe.SetEnabled(true);
    Engine::Step();
    EXPECT_THAT(events, ElementsAre("p.OnEnable", "p.Start", "p.Update"));
}

TEST_F(EngineTest, FindObjectOfTypeSkipsInactiveObjects)
{
    auto& hidden = GameObject::Create("hidden");
    hidden.AddComponent<Probe>("h");
    // The hidden Probe was registered first, so a search that ignored activity would return it.
    hidden.SetActive(false);
    EXPECT_EQ(Engine::FindObjectOfType<Probe>(), nullptr);
    auto& shown = GameObject::Create("shown");
    auto& probe = shown.AddComponent<Probe>("s");
    EXPECT_EQ(Engine::FindObjectOfType<Probe>(), &probe);
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneLoads)
{
    int builds = 0;
    Engine::RegisterScene(0, "First", [&builds] {
        ++builds;
        GameObject::Create("scene object");
    });
    Engine::LoadScene(0);
    auto& keeper = GameObject::Create("keeper");
    Engine::DontDestroyOnLoad(keeper);
    // Both builds create an object with this name, so only a handle to the first one can show that
    // the reload removed it.
    host::Ref<GameObject> first(Engine::FindObject("scene object"));
    ASSERT_TRUE(first.IsAlive());

    // Outside a frame the load happens within the call, so its effects can be checked without a
    // step. Loading the active index again rebuilds the scene.
    Engine::LoadScene(Engine::ActiveSceneIndex());
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_NE(Engine::FindObject("scene object"), nullptr);
    EXPECT_NE(Engine::FindObject("keeper"), nullptr);
    EXPECT_TRUE(keeper.PersistsAcrossScenes());
}

TEST_F(EngineTest, SceneLoadRequestedInAFrameHappensAtItsEnd)
{
    Engine::RegisterScene(3, "Other", [] { GameObject::Create("other"); });
    Engine::RegisterScene(0, "First", [] { GameObject::Create("first"); });
    Engine::LoadScene(0);
    int hook = Engine::AddFrameHook(host::FramePhase::Regular, [] {
        Engine::LoadScene(3);
        // Checked inside the hook, right after the request: the old scene must stay intact until
        // the frame ends.
        EXPECT_NE(Engine::FindObject("first"), nullptr);
    });
    Engine::Step();
    Engine::RemoveFrameHook(hook);
    EXPECT_EQ(Engine::ActiveSceneIndex(), 3);
    EXPECT_EQ(Engine::FindObject("first"), nullptr);
    EXPECT_THROW(Engine::LoadScene(42), std::out_of_range);
}

TEST_F(EngineTest, AppTimeAdvancesByOneOverTheTargetFrameRate)
{
    host::Application::SetTargetFrameRate(60);
    Engine::StepFrames(60);
    EXPECT_NEAR(Engine::Time(), 1.0, 1e-9);
    host::Application::SetTargetFrameRate(30);
    Engine::Step();
    EXPECT_NEAR(Engine::DeltaTime(), 1.0 / 30, 1e-12);
    // At 30 frames per second two seconds are 60 frames. The total is 1 + 1/30 + 2, about 3.033 s.
    Engine::RunFor(2.0);
    EXPECT_NEAR(Engine::Time(), 1.0 + 1.0 / 30 + 2.0, 1e-6);
}

TEST_F(EngineTest, AFrameRateChangeIsTracedOnlyWhenTheRateChanges)
{
    host::Application::SetTargetFrameRate(60);
    // Asking for the rate already in force must leave no entry. Four calls with two real changes,
    // to 60 and then to 30, give two lines.
    host::Application::SetTargetFrameRate(60);
    host::Application::SetTargetFrameRate(30);
    host::Application::SetTargetFrameRate(30);
    std::vector<std::string> lines;
    for (const auto& entry : host::Trace::Entries()) {
        lines.push_back(entry.kind + " " + entry.text);
    }
    EXPECT_THAT(lines, testing::ElementsAre("frame rate 60", "frame rate 30"));
}

TEST_F(EngineTest, NativeMessagesReachTheNamedObjectAtTheStartOfTheNextFrame)
{
    class Receiver : public host::Component {
    public:
        std::vector<std::string> received;

    protected:
        void Awake() override
        {
            // Registered in Awake, so the object can receive the message as soon as AddComponent
            // returns.
            RegisterMessage("OnPing", [this](const std::string& argument) {
                received.push_back(argument);
                events.push_back("OnPing");
            });
        }
        void Update() override { events.push_back("Update"); }
    };
    auto& receiver = GameObject::Create("Receiver").AddComponent<Receiver>();
    Engine::Step();
    Engine::PostNativeMessage("Receiver", "OnPing", "42");
    // An unknown object and an unknown message are not errors: each gives one warning that names
    // what was not found.
    Engine::PostNativeMessage("Nobody", "OnPing", "1");
    Engine::PostNativeMessage("Receiver", "OnPong", "2");
    EXPECT_TRUE(receiver.received.empty());
    events.clear();
    Engine::Step();
    EXPECT_THAT(receiver.received, ElementsAre("42"));
    EXPECT_THAT(events, ElementsAre("OnPing", "Update"));
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 2U);
    EXPECT_TRUE(host::Log::Contains("Nobody"));
    EXPECT_TRUE(host::Log::Contains("OnPong"));
}

TEST_F(EngineTest, AFrameHookKeepsItsOwnState)
{
    std::vector<int> seen;
    // The counter lives in the stored callable, so the engine has to call that same one every
    // frame. Calling a fresh copy each time would give 1, 1, 1.
    const int id
        = Engine::AddFrameHook(host::FramePhase::Regular, [&seen, count = 0]() mutable { seen.push_back(++count); });
    Engine::StepFrames(3);
    Engine::RemoveFrameHook(id);
    Engine::Step();
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
}

TEST_F(EngineTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn)
{
    class Thrower : public host::Component {
    protected:
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("thrower").AddComponent<Thrower>();
    // Registered after the thrower, so its two updates show that an exception ends only the update
    // that threw. Two errors in two frames show that the thrower keeps being updated.
    auto& probe = GameObject::Create("probe").AddComponent<Probe>("p");
    Engine::StepFrames(2);
    EXPECT_EQ(probe.updates, 2);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 2U);
    EXPECT_TRUE(host::Log::Contains("boom"));
}

TEST_F(EngineTest, ResetForgetsObjectsSettingsAndLog)
{
    GameObject::Create("object");
    host::Screen::SetSize(720, 1280);
    host::Application::SetTargetFrameRate(60);
    host::Log::Info("line");
    host::Trace::Add("screen", "x");
    // Raises the frame count above zero, so that the check for zero after the reset means
    // something.
    Engine::Step();
    host::ProcessState::ResetAll();
    EXPECT_TRUE(Engine::RootObjects().empty());
    EXPECT_EQ(host::Screen::Width(), 1080);
    EXPECT_EQ(host::Application::TargetFrameRate(), 30);
    EXPECT_EQ(Engine::FrameCount(), 0);
    EXPECT_TRUE(host::Log::Lines().empty());
    EXPECT_TRUE(host::Trace::Entries().empty());
}

TEST_F(EngineTest, ReparentingMovesOwnershipAndFollowsActivity)
{
    auto& a = GameObject::Create("a");
    auto& b = GameObject::CreateInactive("b");
    auto& child = GameObject::Create("child", &a);
    child.AddComponent<Probe>("c");
    events.clear();
    child.SetParent(&b);
    // Under an inactive parent the child is only disabled; it keeps its component and is not
    // destroyed.
    EXPECT_THAT(events, ElementsAre("c.OnDisable"));
    EXPECT_EQ(a.ChildCount(), 0U);
    EXPECT_EQ(b.Find("child"), &child);
    // b is now the child's parent, so this would close a cycle; it is refused with an exception.
    EXPECT_THROW(b.SetParent(&child), std::invalid_argument);
}

TEST_F(EngineTest, DeviceTickCountIsInjectable)
{
    host::Device::SetTickCount([] { return 1234; });
    EXPECT_EQ(host::Device::TickCount(), 1234);
    // Passing null drops the injected source, and the real tick count is used again.
    host::Device::SetTickCount(nullptr);
    EXPECT_NE(host::Device::TickCount(), 1234);
}

} // namespace
