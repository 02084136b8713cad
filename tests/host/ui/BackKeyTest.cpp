/*
 * Drives the static back-key dispatcher through its public calls: subscribe, press, switch the
 * button on or off, block it, and reset the process. The fixture's listeners append their names to
 * one shared list, so a test presses the key and compares the list to learn both who heard and in
 * which order. Whether the button is enabled depends on a switch and on held blocks together.
 * Subscriptions and blocks are handles kept in local variables, and the point at which a test ends
 * them is usually the thing under test.
 */
#include "host/ui/BackKey.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using host::BackKey;
using host::BackKeyDelivery;
using host::BackKeyReceiver;
using host::BackSignal;
using testing::ElementsAre;
using testing::IsEmpty;

class BackKeyTest : public testing_support::HostTest {
protected:
    std::vector<std::string> heard;

    // The callback captures this and writes to heard, so no press may reach it once the fixture is
    // gone. The suffix is taken from the signal the callback received, which lets a test see the
    // button state passed along with the press.
    host::Subscription Listen(const std::string& name, BackKeyDelivery delivery)
    {
        return BackKey::Subscribe(
            [this, name](
                const BackSignal& signal) { heard.push_back(name + (signal.backButtonEnabled ? "" : " (disabled)")); },
            delivery);
    }
};

TEST_F(BackKeyTest, BothVariantsHearAPressInOrderOfSubscription)
{
    auto a = Listen("always", BackKeyDelivery::Always);
    auto b = Listen("normal", BackKeyDelivery::WhileEnabled);
    BackKey::Press();
    EXPECT_THAT(heard, ElementsAre("always", "normal"));
}

TEST_F(BackKeyTest, WhileTheBackButtonIsDisabledOnlyTheAlwaysVariantHears)
{
    auto normal = Listen("normal", BackKeyDelivery::WhileEnabled);
    auto always = Listen("always", BackKeyDelivery::Always);
    struct Case {
        const char* name;
        bool switchOn;
        bool blocked;
    };
    // The button is enabled when the switch is on and no block is held. The rows break the first
    // condition, then the second, then both.
    for (const Case& c :
        { Case { "switch off", false, false }, Case { "blocked", true, true }, Case { "both", false, true } }) {
        SCOPED_TRACE(c.name);
        heard.clear();
        BackKey::SetBackButtonEnabled(c.switchOn);
        std::optional<BackKey::Block> block;
        if (c.blocked) {
            block = BackKey::BlockBackButton();
        }
        EXPECT_FALSE(BackKey::IsBackButtonEnabled());
        BackKey::Press();
        EXPECT_THAT(heard, ElementsAre("always (disabled)"));
        // Undoes the row before the next one: otherwise the switch turned off by the first row
        // would hide whether a block works without it.
        block.reset();
        BackKey::SetBackButtonEnabled(true);
        EXPECT_TRUE(BackKey::IsBackButtonEnabled());
    }
}

TEST_F(BackKeyTest, BlocksCountUntilTheLastEnds)
{
    auto first = BackKey::BlockBackButton();
    std::optional<BackKey::Block> second = BackKey::BlockBackButton();
    // The move hands over the hold without adding or releasing one. Two blocks are held before and
    // after it, and resetting second leaves one.
    BackKey::Block moved = std::move(first);
    second.reset();
    EXPECT_FALSE(BackKey::IsBackButtonEnabled()) << "the moved block still holds";
}

TEST_F(BackKeyTest, EndingASubscriptionStopsDeliveryAlsoFromInsideAPress)
{
    // Declared before first so that its callback can refer to it, and filled after first has
    // subscribed so that it comes later in delivery order. Its subscription therefore ends while
    // the press that would have reached it is under way.
    host::Subscription second;
    auto first = BackKey::Subscribe([&](const BackSignal&) {
        heard.push_back("first");
        second.Dispose();
    });
    second = Listen("second", BackKeyDelivery::WhileEnabled);
    BackKey::Press();
    EXPECT_THAT(heard, ElementsAre("first"));
    EXPECT_EQ(BackKey::SubscriberCount(), 1U);
}

TEST_F(BackKeyTest, ASubscriberAddedDuringAPressHearsOnlyTheNextOne)
{
    std::optional<host::Subscription> late;
    auto first = BackKey::Subscribe([&](const BackSignal&) {
        heard.push_back("first");
        // Subscribes once, on the first press. The second press then runs first and late in order
        // of subscription.
        if (!late) {
            late = Listen("late", BackKeyDelivery::WhileEnabled);
        }
    });
    BackKey::Press();
    EXPECT_THAT(heard, ElementsAre("first"));
    BackKey::Press();
    EXPECT_THAT(heard, ElementsAre("first", "first", "late"));
}

TEST_F(BackKeyTest, AReceiverConnectsInOneVariantAndDisconnectsWhenDestroyed)
{
    int presses = 0;
    {
        BackKeyReceiver receiver([&](const BackSignal&) { ++presses; });
        EXPECT_FALSE(receiver.IsConnected());
        receiver.Connect(BackKeyDelivery::Always);
        BackKey::SetBackButtonEnabled(false);
        BackKey::Press();
        EXPECT_EQ(presses, 1);
        // The button is still disabled, so the count staying at 1 shows that the Always connection
        // is gone, and the single subscriber shows that the two do not coexist.
        receiver.Connect(BackKeyDelivery::WhileEnabled); // replaces the connection
        BackKey::Press();
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(BackKey::SubscriberCount(), 1U);
    }
    EXPECT_EQ(BackKey::SubscriberCount(), 0U);
}

TEST_F(BackKeyTest, SubscriptionsAndBlocksFromBeforeAResetTouchNothingAfterIt)
{
    auto old = Listen("old", BackKeyDelivery::Always);
    std::optional<BackKey::Block> oldBlock = BackKey::BlockBackButton();
    host::ProcessState::ResetAll();
    EXPECT_TRUE(BackKey::IsBackButtonEnabled());

    auto fresh = Listen("fresh", BackKeyDelivery::WhileEnabled);
    std::optional<BackKey::Block> freshBlock = BackKey::BlockBackButton();
    // The old handles are ended after new ones exist, so a handle that simply lowered a count
    // would release the fresh block here.
    old.Dispose();
    oldBlock.reset();
    EXPECT_FALSE(BackKey::IsBackButtonEnabled()) << "the old block released nothing of the new state";
    EXPECT_EQ(BackKey::SubscriberCount(), 1U);

    freshBlock.reset();
    BackKey::Press();
    EXPECT_THAT(heard, ElementsAre("fresh"));
}

} // namespace
