/*
 * Covers the type-keyed ServiceLocator and the lifetime of GameSingleton. The locator tests
 * register shared pointers under a declared type and check lookup, replacement, fresh instances
 * and the version counter. The singleton tests follow one kept object through creation, a scene
 * reload that makes a second copy, and a run where the app is not playing. Set-up is observed
 * through its log line and through a callback that records the state at that moment.
 */
#include "src/core/ServiceLocator.h"
#include "src/core/CustomRandom.h"
#include "src/core/GameSingleton.h"
#include "src/core/IRandomService.h"
#include "tests/support/HostTest.h"

#include <string>
#include <vector>

namespace {

using prankcall::GameSingleton;
using prankcall::ServiceLocator;

class ServiceLocatorTest : public testing_support::HostTest { };

struct Counter {
    int value = 0;
};

TEST_F(ServiceLocatorTest, RegisteringTwiceKeepsTheSecond)
{
    auto first = std::make_shared<Counter>(Counter { 1 });
    auto second = std::make_shared<Counter>(Counter { 2 });
    ServiceLocator::Instance().Register<Counter>(first);
    ServiceLocator::Instance().Register<Counter>(second);
    // The addresses are compared, not the values, so a copy of the second counter would fail as
    // well.
    EXPECT_EQ(ServiceLocator::Instance().Resolve<Counter>().get(), second.get());
}

TEST_F(ServiceLocatorTest, AServiceIsFoundOnlyUnderItsDeclaredType)
{
    // The template argument is the key, not the class of the object. The service is a
    // CustomRandom, but it can be found only as IRandomService.
    ServiceLocator::Instance().Register<prankcall::IRandomService>(std::make_shared<prankcall::CustomRandom>(7));
    EXPECT_NE(ServiceLocator::Instance().Resolve<prankcall::IRandomService>(), nullptr);
    try {
        ServiceLocator::Instance().Resolve<prankcall::CustomRandom>();
        // Reached only if Resolve returned, since a throw jumps straight to the handler below.
        FAIL() << "resolving the class of an interface-registered service must fail";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Type 'CustomRandom' has not been registered.");
    }
}

TEST_F(ServiceLocatorTest, AnEmptyServiceComesBackEmpty)
{
    ServiceLocator::Instance().Register<Counter>(std::shared_ptr<Counter>());
    // A null service counts as registered: Resolve returns it, where an unknown type would throw.
    EXPECT_EQ(ServiceLocator::Instance().Resolve<Counter>(), nullptr);
}

TEST_F(ServiceLocatorTest, CreateNewInstanceMakesAFreshObjectOfTheRegisteredClass)
{
    auto registered = std::make_shared<prankcall::CustomRandom>(3);
    ServiceLocator::Instance().Register<prankcall::IRandomService>(registered);
    auto fresh = ServiceLocator::Instance().CreateNewInstanceOfService<prankcall::IRandomService>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh.get(), registered.get());
    // The interface is all the caller names, so the cast proves that the new object has the class
    // of the registered one.
    EXPECT_NE(dynamic_cast<prankcall::CustomRandom*>(fresh.get()), nullptr);
    // Making a new instance must not replace the registered service.
    EXPECT_EQ(ServiceLocator::Instance().Resolve<prankcall::IRandomService>().get(), registered.get());
    EXPECT_THROW(ServiceLocator::Instance().CreateNewInstanceOfService<Counter>(), std::invalid_argument);
}

TEST_F(ServiceLocatorTest, TheVersionMovesWithEveryStoreAndClearOnly)
{
    ServiceLocator& services = ServiceLocator::Instance();
    const auto start = services.Version();
    services.Register<Counter>(std::make_shared<Counter>());
    const auto stored = services.Version();
    // Versions are compared only for being different, so the tests do not depend on the size of a
    // step.
    EXPECT_NE(stored, start);
    static_cast<void>(services.Resolve<Counter>());
    static_cast<void>(services.IsRegistered<prankcall::IRandomService>());
    EXPECT_EQ(services.Version(), stored);
    // Storing again under the same type must move the version too, or a holder of the old service
    // could not notice the swap.
    services.Register<Counter>(std::make_shared<Counter>());
    const auto replaced = services.Version();
    EXPECT_NE(replaced, stored);
    services.Clear();
    EXPECT_NE(services.Version(), replaced);
}

TEST_F(ServiceLocatorTest, TheSimpleNameDropsNamespacesAndTemplateArguments)
{
    EXPECT_EQ(ServiceLocator::SimpleName(typeid(prankcall::IRandomService)), "IRandomService");
    EXPECT_EQ(ServiceLocator::SimpleName(typeid(std::shared_ptr<int>)), "shared_ptr");
    EXPECT_EQ(ServiceLocator::SimpleName(typeid(int)), "int");
}

class PersistentSingletonTest : public testing_support::HostTest {
protected:
    // Counts set-up runs by the Info line that each run logs, so changing that text in
    // GameSingleton breaks these tests.
    static int SetUpRuns()
    {
        int runs = 0;
        for (const auto& line : LogTexts(host::LogLevel::Info)) {
            runs += line == "Hahahha InitServices" ? 1 : 0;
        }
        return runs;
    }
};

TEST_F(PersistentSingletonTest, InstanceWithNoLiveObjectCreatesOneAndRunsItsSetUpInsideTheCall)
{
    GameSingleton& root = GameSingleton::Instance();
    EXPECT_EQ(root.GetGameObject().Name(), host::GameObject::DefaultName);
    // The count is already 1 when Instance returns, so callers never see an object that has not
    // been set up.
    EXPECT_EQ(SetUpRuns(), 1);
    EXPECT_TRUE(root.IsKeptInstance());
    EXPECT_TRUE(root.GetGameObject().PersistsAcrossScenes());
    EXPECT_EQ(&GameSingleton::Instance(), &root);
    EXPECT_EQ(SetUpRuns(), 1);
}

TEST_F(PersistentSingletonTest, InstanceFindsAnActiveObjectBeforeCreatingOne)
{
    auto& placed = host::GameObject::Create("Root").AddComponent<GameSingleton>();
    EXPECT_EQ(&GameSingleton::Instance(), &placed);
    // A single root object shows that the placed one was used and no second one was made.
    EXPECT_EQ(host::Engine::RootObjects().size(), 1U);
}

TEST_F(PersistentSingletonTest, ASecondCopyIsDestroyedAtTheEndOfItsFrameAfterItsOwnSetUp)
{
    // A snapshot taken inside the set-up callback, because the copy is gone by the time the test
    // looks. After that, root serves only for comparing addresses and must not be dereferenced.
    struct SetUp {
        const GameSingleton* root;
        bool kept;
        bool goingAway;
    };
    std::vector<SetUp> setUps;
    // Installed before the first scene loads, so the set-up of the first object is recorded too.
    GameSingleton::SetServiceSetup([&setUps](GameSingleton& root) {
        setUps.push_back({ &root, root.IsKeptInstance(), root.GetGameObject().IsDestroyRequested() });
    });
    int scenes = 0;
    host::Engine::RegisterScene(0, "First", [&scenes] {
        ++scenes;
        host::GameObject::Create("Root").AddComponent<GameSingleton>();
    });
    host::Engine::LoadScene(0);
    GameSingleton& kept = GameSingleton::Instance();
    // A handle can be asked later whether its object is alive, which a plain reference cannot
    // answer if the wrong copy was destroyed.
    host::Ref<GameSingleton> keptHandle(kept);
    ASSERT_EQ(setUps.size(), 1U);
    EXPECT_EQ(setUps[0].root, &kept);
    EXPECT_TRUE(setUps[0].kept);

    // As the reset button does: the first scene again, from inside a frame.
    const int hook = host::Engine::AddFrameHook(host::FramePhase::Regular, [] {
        // The frame check limits the reload to one frame; without it each step with the hook
        // installed would load the scene again.
        if (host::Engine::FrameCount() == 1) {
            host::Engine::LoadScene(0);
        }
    });
    host::Engine::Step();
    host::Engine::RemoveFrameHook(hook);

    EXPECT_EQ(scenes, 2);
    ASSERT_EQ(setUps.size(), 2U) << "the copy's own set-up still ran";
    EXPECT_NE(setUps[1].root, &kept);
    EXPECT_FALSE(setUps[1].kept);
    EXPECT_TRUE(setUps[1].goingAway) << "its destroy was already requested while it set up";
    EXPECT_EQ(SetUpRuns(), 2);

    int copies = 0;
    for (auto* root : host::Engine::RootObjects()) {
        // Roots without the component add 0, so the sum counts the live singletons only.
        copies += root->GetComponent<GameSingleton>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(copies, 1) << "the copy is gone at the end of the frame it came alive in";
    ASSERT_TRUE(keptHandle.IsAlive());
    EXPECT_TRUE(kept.GetGameObject().PersistsAcrossScenes());
    EXPECT_EQ(&GameSingleton::Instance(), &kept);
}

TEST_F(PersistentSingletonTest, NothingIsKeptWhileTheAppIsNotPlaying)
{
    host::Application::SetIsPlaying(false);
    auto& a = host::GameObject::Create("a").AddComponent<GameSingleton>();
    EXPECT_FALSE(a.IsKeptInstance());
    EXPECT_FALSE(a.GetGameObject().PersistsAcrossScenes());
}

TEST_F(PersistentSingletonTest, TheRatioIsTakenOnceFromTheScreen)
{
    host::Screen::SetSize(1080, 2400);
    GameSingleton& root = GameSingleton::Instance();
    // 1080 / 2400 is 0.45. Had the ratio been read again after the size is swapped, it would be
    // about 2.22.
    EXPECT_FLOAT_EQ(root.ScreenRatio(), 0.45F);
    host::Screen::SetSize(2400, 1080);
    EXPECT_FLOAT_EQ(root.ScreenRatio(), 0.45F);
}

} // namespace
