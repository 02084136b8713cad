#include "host/engine/Engine.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using host::Engine;
using host::GameObject;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> steps;

class Updater : public host::Component {
public:
    explicit Updater(std::string name)
        : _name(std::move(name))
    {
    }

protected:
    void Start() override { steps.push_back(_name + ".Start"); }
    void Update() override { steps.push_back(_name + ".Update"); }

private:
    std::string _name;
};

// Starts but has no Update of its own.
class Starter : public host::Component {
public:
    int starts = 0;

protected:
    void Start() override { ++starts; }
};

class FrameLoopTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        steps.clear();
    }
};

TEST_F(FrameLoopTest, ComponentsUpdateInOrderOfRegistrationWhenTheyStart)
{
    auto& late = GameObject::CreateInactive("late");
    late.AddComponent<Updater>("first");
    auto& early = GameObject::Create("early");
    early.AddComponent<Updater>("second");
    Engine::StepFrames(3);
    late.SetActive(true);
    steps.clear();

    Engine::StepFrames(2);

    EXPECT_THAT(steps, ElementsAre("first.Start", "first.Update", "second.Update", "first.Update", "second.Update"));
}

TEST_F(FrameLoopTest, AComponentWaitingOnAnInactiveObjectStartsAfterManyIdleFrames)
{
    auto& parent = GameObject::CreateInactive("parent");
    auto& child = GameObject::Create("child", &parent);
    auto& starter = child.AddComponent<Starter>();
    child.AddComponent<Updater>("waiting").SetEnabled(false);
    Engine::StepFrames(50);
    ASSERT_EQ(starter.starts, 0);

    parent.SetActive(true);
    Engine::Step();
    EXPECT_EQ(starter.starts, 1);
    EXPECT_THAT(steps, IsEmpty());

    child.GetComponent<Updater>()->SetEnabled(true);
    Engine::StepFrames(2);
    EXPECT_THAT(steps, ElementsAre("waiting.Start", "waiting.Update", "waiting.Update"));
    EXPECT_EQ(starter.starts, 1);
}

TEST_F(FrameLoopTest, DisabledAndDestroyedComponentsLeaveTheUpdateStepAndOthersKeepTheirPlace)
{
    auto& object = GameObject::Create("object");
    object.AddComponent<Starter>();
    auto& a = object.AddComponent<Updater>("a");
    auto& b = object.AddComponent<Updater>("b");
    object.AddComponent<Updater>("c");
    Engine::Step();
    a.SetEnabled(false);
    Engine::Destroy(b);
    steps.clear();

    Engine::Step();
    Engine::Step();
    a.SetEnabled(true);
    Engine::Step();

    EXPECT_THAT(steps, ElementsAre("c.Update", "c.Update", "a.Update", "c.Update"));
}

TEST_F(FrameLoopTest, AHookAddedOrRemovedByAHookTakesEffectFromTheNextFrame)
{
    std::vector<std::string> runs;
    int added = 0;
    int second = 0;
    const int first = Engine::AddFrameHook(host::FramePhase::Regular, [&] {
        runs.push_back("first");
        Engine::RemoveFrameHook(first);
        Engine::RemoveFrameHook(second);
        // Enough hooks to move the list while this one runs.
        for (int i = 0; i < 64; ++i) {
            added = Engine::AddFrameHook(host::FramePhase::Regular, [&runs, i] {
                if (i == 0) {
                    runs.push_back("added");
                }
            });
        }
    });
    second = Engine::AddFrameHook(host::FramePhase::Regular, [&] { runs.push_back("second"); });

    Engine::Step();
    EXPECT_THAT(runs, ElementsAre("first"));
    Engine::Step();
    EXPECT_THAT(runs, ElementsAre("first", "added"));
    EXPECT_GT(added, second);
}

TEST_F(FrameLoopTest, AnActionPostedFromAnotherThreadRunsInTheNextFrame)
{
    int ran = 0;
    std::thread poster([&] { Engine::PostToNextFrame([&] { ++ran; }); });
    poster.join();
    EXPECT_EQ(ran, 0);

    Engine::Step();
    Engine::Step();

    EXPECT_EQ(ran, 1);
}

} // namespace
