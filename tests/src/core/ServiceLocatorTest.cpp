#include "src/core/ServiceLocator.h"
#include "src/core/CustomRandom.h"
#include "src/core/GameSingleton.h"
#include "src/core/IRandomService.h"
#include "tests/support/HostTest.h"

#include <string>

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
    EXPECT_EQ(ServiceLocator::Instance().Resolve<Counter>().get(), second.get());
}

TEST_F(ServiceLocatorTest, AServiceIsFoundOnlyUnderItsDeclaredType)
{
    ServiceLocator::Instance().Register<prankcall::IRandomService>(std::make_shared<prankcall::CustomRandom>(7));
    EXPECT_NE(ServiceLocator::Instance().Resolve<prankcall::IRandomService>(), nullptr);
    try {
        ServiceLocator::Instance().Resolve<prankcall::CustomRandom>();
        FAIL() << "resolving the class of an interface-registered service must fail";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Type 'CustomRandom' has not been registered.");
    }
}

TEST_F(ServiceLocatorTest, AnEmptyServiceComesBackEmpty)
{
    ServiceLocator::Instance().Register<Counter>(std::shared_ptr<Counter>());
    EXPECT_EQ(ServiceLocator::Instance().Resolve<Counter>(), nullptr);
}

TEST_F(ServiceLocatorTest, CreateNewInstanceMakesAFreshObjectOfTheRegisteredClass)
{
    auto registered = std::make_shared<prankcall::CustomRandom>(3);
    ServiceLocator::Instance().Register<prankcall::IRandomService>(registered);
    auto fresh = ServiceLocator::Instance().CreateNewInstanceOfService<prankcall::IRandomService>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh.get(), registered.get());
    EXPECT_NE(dynamic_cast<prankcall::CustomRandom*>(fresh.get()), nullptr);
    EXPECT_EQ(ServiceLocator::Instance().Resolve<prankcall::IRandomService>().get(), registered.get());
    EXPECT_THROW(ServiceLocator::Instance().CreateNewInstanceOfService<Counter>(), std::invalid_argument);
}

TEST_F(ServiceLocatorTest, TheSimpleNameDropsNamespacesAndTemplateArguments)
{
    EXPECT_EQ(ServiceLocator::SimpleName(typeid(prankcall::IRandomService)), "IRandomService");
    EXPECT_EQ(ServiceLocator::SimpleName(typeid(std::shared_ptr<int>)), "shared_ptr");
    EXPECT_EQ(ServiceLocator::SimpleName(typeid(int)), "int");
}

class PersistentSingletonTest : public testing_support::HostTest {
protected:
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
    EXPECT_EQ(host::Engine::RootObjects().size(), 1U);
}

TEST_F(PersistentSingletonTest, ASecondCopyIsDestroyedAtTheEndOfItsFrameAfterItsOwnSetUp)
{
    int scenes = 0;
    host::Engine::RegisterScene(0, "First", [&scenes] {
        ++scenes;
        host::GameObject::Create("Root").AddComponent<GameSingleton>();
    });
    host::Engine::LoadScene(0);
    GameSingleton& kept = GameSingleton::Instance();
    host::Ref<GameSingleton> keptHandle(kept);
    EXPECT_EQ(SetUpRuns(), 1);

    host::Engine::LoadScene(0); // the first scene again: a second root object comes alive
    EXPECT_EQ(scenes, 2);
    EXPECT_EQ(SetUpRuns(), 2); // the copy's own set-up still ran
    auto copies = [] {
        int count = 0;
        for (auto* root : host::Engine::RootObjects()) {
            count += root->GetComponent<GameSingleton>() != nullptr ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(copies(), 2);
    host::Engine::Step();
    EXPECT_EQ(copies(), 1);
    EXPECT_TRUE(keptHandle.IsAlive());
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
    EXPECT_FLOAT_EQ(root.ScreenRatio(), 0.45F);
    host::Screen::SetSize(2400, 1080);
    EXPECT_FLOAT_EQ(root.ScreenRatio(), 0.45F);
}

} // namespace
