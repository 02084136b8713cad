/*
 * Checks typed publish and receive on a broker, and the ownership of subscriptions singly or in a
 * bag. Receivers append to a shared journal, so one comparison shows who was called, with what
 * value and in what order. Many tests change the subscriptions from inside a receiver, then
 * publish a second record to show which of them survived. A subscription has to be held in a
 * variable or handed to a bag, since destroying it ends it.
 */
#include "host/messaging/DisposableBag.h"
#include "host/messaging/MessageBroker.h"

#include "host/engine/ProcessState.h"
#include "tests/support/HostTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using host::DisposableBag;
using host::MessageBroker;
using host::Subscription;

struct Ping {
    int value = 0;
};
struct Pong {
    int value = 0;
};
// Derives from Ping so that a test can show that a derived record does not reach the receivers of
// its base.
struct LoudPing : Ping { };

class BrokerTest : public testing_support::HostTest {
protected:
    // A receiver that writes its name and the record's value to the journal.
    std::function<void(const Ping&)> Writer(const std::string& name)
    {
        // The name is copied, but the journal is reached through the fixture, so the receiver must
        // not be called after the fixture is gone.
        return [this, name](const Ping& ping) { journal.push_back(name + ":" + std::to_string(ping.value)); };
    }

    MessageBroker broker;
    std::vector<std::string> journal;
};

TEST_F(BrokerTest, DeliversToEveryReceiverOfTheExactTypeInOrderOfSubscription)
{
    auto first = broker.Receive<Ping>(Writer("first"));
    auto pong = broker.Receive<Pong>(
        [this](const Pong& record) { journal.push_back("pong:" + std::to_string(record.value)); });
    auto second = broker.Receive<Ping>(Writer("second"));
    auto loud = broker.Receive<LoudPing>([this](const LoudPing&) { journal.push_back("loud"); });
    auto third = broker.Receive<Ping>(Writer("third"));

    // Ping, Pong and LoudPing receivers are interleaved above, so the order first, second, third
    // also shows that the other types in between are skipped.
    broker.Publish(Ping { 7 });
    EXPECT_EQ(journal, (std::vector<std::string> { "first:7", "second:7", "third:7" }));

    journal.clear();
    broker.Publish(LoudPing {});
    broker.Publish(Pong { 2 });
    EXPECT_EQ(journal, (std::vector<std::string> { "loud", "pong:2" }));
}

TEST_F(BrokerTest, PublishingWithoutReceiversDoesNothing)
{
    broker.Publish(Pong { 1 });
    EXPECT_EQ(broker.ReceiverCount<Pong>(), 0u);
}

TEST_F(BrokerTest, EndedSubscriptionsReceiveNothingMore)
{
    auto kept = broker.Receive<Ping>(Writer("kept"));
    auto disposed = broker.Receive<Ping>(Writer("disposed"));
    // The optional lets the test destroy this subscription at a chosen point, while the others
    // last until the end of the test.
    std::optional<Subscription> destroyed = broker.Receive<Ping>(Writer("destroyed"));
    Subscription moved = broker.Receive<Ping>(Writer("moved"));
    Subscription target;

    disposed.Dispose();
    // A second Dispose on the same subscription must do no harm.
    disposed.Dispose();
    destroyed.reset();
    target = std::move(moved);
    {
        // The source was already emptied by the move into target, so destroying what is taken from
        // it here must not end the subscription that target holds. "moved:1" in the journal proves
        // it.
        Subscription gone = std::move(moved);
    }
    broker.Publish(Ping { 1 });
    EXPECT_EQ(journal, (std::vector<std::string> { "kept:1", "moved:1" }));

    journal.clear();
    // Assigning over a subscription ends the one it held, which leaves "kept" as the sole
    // receiver.
    target = Subscription();
    broker.Publish(Ping { 2 });
    EXPECT_EQ(journal, (std::vector<std::string> { "kept:2" }));
    EXPECT_EQ(broker.ReceiverCount<Ping>(), 1u);
}

TEST_F(BrokerTest, ReceiversMaySubscribeAndUnsubscribeDuringADelivery)
{
    Subscription self;
    Subscription victim;
    Subscription added;
    // The variables are captured by reference because the receiver needs its own subscription,
    // which is assigned only after Receive returns. The receiver goes on using its captures after
    // ending itself, so it has to stay intact until its call returns.
    self = broker.Receive<Ping>([&](const Ping& ping) {
        journal.push_back("self:" + std::to_string(ping.value));
        self.Dispose();
        // Added while Ping 1 is being delivered, so it misses that record and first appears as
        // "added:2", after the older receivers.
        added = broker.Receive<Ping>(Writer("added"));
    });
    auto killer = broker.Receive<Ping>([&](const Ping& ping) {
        journal.push_back("killer:" + std::to_string(ping.value));
        // The victim stands later in the same delivery and must be skipped, although it was
        // subscribed when Publish began.
        victim.Dispose();
    });
    victim = broker.Receive<Ping>(Writer("victim"));
    auto last = broker.Receive<Ping>(Writer("last"));

    broker.Publish(Ping { 1 });
    EXPECT_EQ(journal, (std::vector<std::string> { "self:1", "killer:1", "last:1" }));

    journal.clear();
    broker.Publish(Ping { 2 });
    EXPECT_EQ(journal, (std::vector<std::string> { "killer:2", "last:2", "added:2" }));
    // The three left are killer, last and added.
    EXPECT_EQ(broker.ReceiverCount<Ping>(), 3u);
}

TEST_F(BrokerTest, AReceiverEndedInANestedDeliveryIsSkippedByTheOuterOne)
{
    Subscription later;
    auto nester = broker.Receive<Ping>([&](const Ping& ping) {
        journal.push_back("nester:" + std::to_string(ping.value));
        if (ping.value == 1) {
            // Publishes from inside the delivery of Ping 1. The nested run goes nester:2, ender:2,
            // and ender then disposes later; back in the outer run ender:1 follows, and later is
            // passed over there too. The test on the value stops the recursion at one level.
            broker.Publish(Ping { 2 });
        }
    });
    auto ender = broker.Receive<Ping>([&](const Ping& ping) {
        journal.push_back("ender:" + std::to_string(ping.value));
        if (ping.value == 2) {
            later.Dispose();
        }
    });
    later = broker.Receive<Ping>(Writer("later"));

    broker.Publish(Ping { 1 });
    EXPECT_EQ(journal, (std::vector<std::string> { "nester:1", "nester:2", "ender:2", "ender:1" }));
}

TEST_F(BrokerTest, AThrowingReceiverEndsTheDeliveryAndLeavesTheBrokerWhole)
{
    Subscription dropped;
    auto thrower = broker.Receive<Ping>([&](const Ping& ping) {
        journal.push_back("thrower:" + std::to_string(ping.value));
        // Ends another receiver just before throwing, so the broker has to deal with that removal
        // even though the delivery is cut short.
        dropped.Dispose();
        if (ping.value == 1) {
            throw std::runtime_error("receiver failed");
        }
    });
    dropped = broker.Receive<Ping>(Writer("dropped"));
    auto after = broker.Receive<Ping>(Writer("after"));

    // The exception reaches the publisher and "after" misses Ping 1. The next Publish runs
    // normally, and the count of 2 shows that the dropped receiver was really removed.
    EXPECT_THROW(broker.Publish(Ping { 1 }), std::runtime_error);
    broker.Publish(Ping { 2 });
    EXPECT_EQ(journal, (std::vector<std::string> { "thrower:1", "thrower:2", "after:2" }));
    EXPECT_EQ(broker.ReceiverCount<Ping>(), 2u);
}

TEST_F(BrokerTest, RefusesAnEmptyReceiver)
{
    EXPECT_THROW((void)broker.Receive<Ping>(nullptr), std::invalid_argument);
}

TEST_F(BrokerTest, SubscriptionsOutliveTheirBroker)
{
    auto early = std::make_unique<MessageBroker>();
    auto subscription = early->Receive<Ping>(Writer("early"));
    // The broker goes first, so the Dispose below has to cope with a broker that no longer exists.
    early.reset();
    subscription.Dispose();
    EXPECT_FALSE(subscription.IsOwning());
}

TEST_F(BrokerTest, TheDefaultBrokerIsOnePerProcessUntilAReset)
{
    MessageBroker& shared = MessageBroker::Default();
    EXPECT_EQ(&shared, &MessageBroker::Default());
    auto before = shared.Receive<Ping>(Writer("before"));

    host::ProcessState::ResetAll();

    // Default is asked for again, since the reference taken before the reset may no longer be
    // valid. The old receiver gets nothing from the broker found now, and disposing its
    // subscription afterwards must still work.
    MessageBroker::Default().Publish(Ping { 1 });
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(MessageBroker::Default().ReceiverCount<Ping>(), 0u);
    before.Dispose();
}

class BagTest : public BrokerTest { };

TEST_F(BagTest, ClearingEndsEverySubscriptionAndTheBagTakesMore)
{
    DisposableBag bag;
    // The temporary subscription would end at the semicolon if the bag did not take it over.
    broker.Receive<Ping>(Writer("a")).AddTo(bag);
    bag.Add(broker.Receive<Ping>(Writer("b")));
    auto outside = broker.Receive<Ping>(Writer("outside"));
    EXPECT_EQ(bag.Count(), 2u);

    bag.Clear();
    broker.Publish(Ping { 1 });
    EXPECT_EQ(journal, (std::vector<std::string> { "outside:1" }));
    EXPECT_EQ(bag.Count(), 0u);

    journal.clear();
    // Clear leaves the bag usable, unlike Dispose in the next test.
    broker.Receive<Ping>(Writer("c")).AddTo(bag);
    broker.Publish(Ping { 2 });
    EXPECT_EQ(journal, (std::vector<std::string> { "outside:2", "c:2" }));
}

TEST_F(BagTest, ADisposedBagEndsLaterAddsAtOnce)
{
    DisposableBag bag;
    broker.Receive<Ping>(Writer("a")).AddTo(bag);
    bag.Dispose();
    // A disposed bag still accepts the call but ends the subscription straight away, hence the
    // receiver count of 0.
    broker.Receive<Ping>(Writer("late")).AddTo(bag);

    broker.Publish(Ping { 1 });
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(bag.IsDisposed());
    EXPECT_EQ(broker.ReceiverCount<Ping>(), 0u);
}

TEST_F(BagTest, DestroyingTheBagEndsItsSubscriptions)
{
    {
        DisposableBag bag;
        broker.Receive<Ping>(Writer("a")).AddTo(bag);
        // One bag can hold subscriptions to different record types.
        broker.Receive<Pong>([](const Pong&) {}).AddTo(bag);
    }
    EXPECT_EQ(broker.ReceiverCount<Ping>(), 0u);
    EXPECT_EQ(broker.ReceiverCount<Pong>(), 0u);
}

TEST_F(BagTest, AReceiverMayClearItsOwnBagDuringADelivery)
{
    DisposableBag bag;
    broker
        .Receive<Ping>([&](const Ping& ping) {
            journal.push_back("clearer:" + std::to_string(ping.value));
            // Clears the bag that owns the running receiver as well as its sibling. The sibling
            // therefore misses Ping 1, and Ping 2 finds no receiver, which leaves a single journal
            // entry.
            bag.Clear();
        })
        .AddTo(bag);
    broker.Receive<Ping>(Writer("sibling")).AddTo(bag);

    broker.Publish(Ping { 1 });
    broker.Publish(Ping { 2 });
    EXPECT_EQ(journal, (std::vector<std::string> { "clearer:1" }));
}

} // namespace
