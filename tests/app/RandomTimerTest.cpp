/*
 * Checks when the random timer fires, which kind it picks and what stops it, without bringing up
 * the popup in most tests. The fixture boots the app, cancels the wait started by the launch, sets
 * the two delays and swaps the presenter for one that records the kind and the time since arming.
 * Tests then arm the timer and advance the engine's time past the moments of interest. The order
 * counts: a delay has to be set before the arming that is to use it.
 */
#include "tests/app/CallTestSupport.h"

#include "src/core/GameSingleton.h"

#include <gmock/gmock.h>

#include <set>

// The random call/message timer on the root object, armed as the home screen
// and the list arm it, with its delays from remote configuration.
namespace {

using prankcall::GameSingleton;

class RandomTimerTest : public app_test::CallTest {
protected:
    struct Shown {
        int kind;
        double at;
    };

    void StartWith(const char* messenger, const char* caller)
    {
        StartDisarmed();
        script->SetRemote("timer_recome_messenger_notification", messenger);
        script->SetRemote("timer_recome_caller_notification", caller);
        // Replaces the app's presenter, so a finished wait leaves a record instead of a popup.
        // Kind 0 belongs to the messenger delay and kind 1 to the caller delay.
        GameSingleton::SetRandomMessagePresenter([this](int kind) {
            shown.push_back(Shown { kind, host::Engine::Time() - armedAt });
        });
    }

    // The app booted, with the wait that the home screen started when it
    // showed cancelled: each test arms the timer itself, with its own delays.
    void StartDisarmed()
    {
        Start();
        GameSingleton::Instance().CancelShowRandomMessage();
        // One frame lets the cancelled wait end before Mark. Later tests expect exactly one cancel
        // line, their own.
        host::Engine::Step();
        Mark();
    }

    // What the home screen does when it starts to show.
    void Arm()
    {
        // The time is taken before the wait starts, because the presenter subtracts it from the
        // time of the show.
        armedAt = host::Engine::Time();
        GameSingleton& root = GameSingleton::Instance();
        root._isShowRandomMessageActive = true;
        root.ShowRandomMessage().Forget();
    }

    std::vector<Shown> shown;
    double armedAt = 0;
};

TEST_F(RandomTimerTest, TheDelayTableChoosesTheKindAndItsDelay)
{
    struct Case {
        const char* messenger;
        const char* caller;
        int kind;
        double delay;
    };
    // A delay of zero or below turns its kind off, so "-2" with "4" leaves only the call, after 4
    // s.
    for (const Case c : { Case { "0", "5", 1, 5 }, Case { "3", "0", 0, 3 }, Case { "-2", "4", 1, 4 } }) {
        SCOPED_TRACE(std::string(c.messenger) + "/" + c.caller);
        Reset();
        shown.clear();
        StartWith(c.messenger, c.caller);
        Arm();
        EXPECT_TRUE(GameSingleton::Instance().IsWaitingRandomMessage());
        // The two runs enclose the deadline: for a delay of 5 nothing may show by 4.9 s, and one
        // popup must have shown by 5.1 s.
        host::Engine::RunFor(c.delay - 0.1);
        EXPECT_TRUE(shown.empty());
        host::Engine::RunFor(0.2);
        ASSERT_EQ(shown.size(), 1U);
        EXPECT_EQ(shown[0].kind, c.kind);
        EXPECT_NEAR(shown[0].at, c.delay, 0.05);
        EXPECT_FALSE(GameSingleton::Instance().IsWaitingRandomMessage());
        EXPECT_EQ(GameSingleton::Instance().DelayTime(), static_cast<float>(c.delay));
    }
}

TEST_F(RandomTimerTest, WithBothDelaysOnEachWaitDrawsItsKindAndTakesThatKindsDelay)
{
    StartWith("3", "7");
    std::set<int> kinds;
    for (int i = 0; i < 20; ++i) {
        shown.clear();
        Arm();
        // Outlasts the longer delay of 7 s, so one run covers either kind. After a chat at 3 s the
        // rest of the run also shows that no second wait starts by itself.
        host::Engine::RunFor(7.1);
        ASSERT_EQ(shown.size(), 1U);
        kinds.insert(shown[0].kind);
        EXPECT_NEAR(shown[0].at, shown[0].kind == 0 ? 3.0 : 7.0, 0.05);
    }
    EXPECT_EQ(kinds, (std::set<int> { 0, 1 }));
}

TEST_F(RandomTimerTest, WithBothDelaysOffNothingShowsAndTheTimerIsFreeForLaterDelays)
{
    StartWith("0", "-1");
    Arm();
    // Arming twice with both kinds off must not leave the timer marked as waiting, or the arming
    // with a valid delay below would be refused.
    Arm();
    host::Engine::RunFor(30);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(GameSingleton::Instance().IsWaitingRandomMessage());

    script->SetRemote("timer_recome_caller_notification", "2");
    Arm();
    host::Engine::RunFor(2.1);
    ASSERT_EQ(shown.size(), 1U) << "the next arming takes the new delay";
    EXPECT_EQ(shown[0].kind, 1);
}

TEST_F(RandomTimerTest, ArmingDuringAWaitStartsNoSecondOneAndADisarmedTimerNone)
{
    StartWith("0", "5");
    Arm();
    host::Engine::RunFor(2);
    Arm();
    // The first wait ends 5 s after its start; a second one from the repeated arming would end at
    // 7 s, well within the 12 s run in total.
    host::Engine::RunFor(10);
    EXPECT_EQ(shown.size(), 1U);

    GameSingleton::Instance().EnableShowRandomMessage(false);
    GameSingleton::Instance().ShowRandomMessage().Forget();
    host::Engine::RunFor(10);
    EXPECT_EQ(shown.size(), 1U);
}

TEST_F(RandomTimerTest, ACancelEndsTheWaitWithItsLogLineAndNoPopup)
{
    StartWith("0", "5");
    Arm();
    host::Engine::RunFor(1);
    GameSingleton::Instance().CancelShowRandomMessage();
    // Checked without a frame in between: the timer counts as free as soon as the cancel returns.
    EXPECT_FALSE(GameSingleton::Instance().IsWaitingRandomMessage());
    host::Engine::RunFor(10);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Count("log info: Cancel Show random Message"), 1);
}

TEST_F(RandomTimerTest, ACallScreenThatShowsDuringAWaitCancelsIt)
{
    StartWith("0", "5");
    Arm();
    host::Engine::RunFor(1);
    Ring(Character());
    host::Engine::RunFor(10);
    EXPECT_TRUE(shown.empty());
    // The call screen also clears the active flag, so the timer is disarmed and not merely stopped
    // for this wait.
    EXPECT_FALSE(GameSingleton::Instance()._isShowRandomMessageActive);
    EXPECT_EQ(Count("log info: Cancel Show random Message"), 1);
}

TEST_F(RandomTimerTest, TheAppsPresenterAsksTheScreenRegistryForThePopup)
{
    // StartWith is avoided here because it would replace the app's own presenter, which is what
    // this test exercises.
    StartDisarmed();
    script->SetRemote("timer_recome_caller_notification", "1");
    Arm();
    host::Engine::RunFor(1.1);
    // The registry fetched the popup by its name.
    EXPECT_GE(Count("RandomNotification"), 1);
    EXPECT_FALSE(GameSingleton::Instance().IsWaitingRandomMessage());
}

} // namespace
