/*
 * Checks the message hub, which delivers synchronously through Publish and on a worker thread
 * through PublishAsync. Handlers write to plain vectors without a lock, so a test that publishes
 * asynchronously calls Drain, or destroys the hub, before it reads them. A subscription lives as
 * long as its token, and the tests end tokens from outside, from inside a handler and on the
 * worker. Unlike a throwing broker receiver, a throwing handler is logged and does not stop the
 * delivery.
 */
#include "host/messaging/MessageHub.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "tests/support/HostTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using host::GenericHubMessage;
using host::HubMessage;
using host::MessageHub;
using host::SubscriptionToken;

// The sender may be left out, which gives a message whose sender handle is empty.
struct Ping : HubMessage {
    explicit Ping(int number, host::Ref<host::Object> sender = nullptr)
        : HubMessage(std::move(sender))
        , value(number)
    {
    }
    int value;
};

// Has the same content as its base, so that only the type decides which handlers run.
struct LoudPing : Ping {
    using Ping::Ping;
};

// Gives a generic string message a type of its own; handlers of the generic base do not receive
// it.
struct Text : GenericHubMessage<std::string> {
    using GenericHubMessage::GenericHubMessage;
};

// A bare component that serves as the sender in the weak handle test.
class Marker : public host::Component { };

class HubTest : public testing_support::HostTest {
protected:
    std::function<void(const Ping&)> Writer(const std::string& name)
    {
        // Writes to the fixture's journal without a lock, on whichever thread delivers the
        // message.
        return [this, name](const Ping& ping) { journal.push_back(name + ":" + std::to_string(ping.value)); };
    }

    MessageHub hub;
    std::vector<std::string> journal;
};

TEST_F(HubTest, PublishDeliversAtOnceByTheStaticTypeInOrderOfSubscription)
{
    auto first = hub.Subscribe<Ping>(Writer("first"));
    auto loud = hub.Subscribe<LoudPing>(
        [this](const LoudPing& ping) { journal.push_back("loud:" + std::to_string(ping.value)); });
    auto text = hub.Subscribe<Text>([this](const Text& message) { journal.push_back("text:" + message.Content); });
    auto generic = hub.Subscribe<GenericHubMessage<std::string>>(
        [this](const GenericHubMessage<std::string>& message) { journal.push_back("generic:" + message.Content); });
    auto second = hub.Subscribe<Ping>(Writer("second"));

    hub.Publish(Ping(1));
    // LoudPing 2 reaches neither Ping handler, and "hello" below does not reach the generic
    // handler, although both messages derive from the types those handlers take.
    hub.Publish(LoudPing(2));
    hub.Publish(Text(nullptr, "hello"));
    hub.Publish(GenericHubMessage<std::string>(nullptr, "plain"));
    EXPECT_EQ(journal, (std::vector<std::string> { "first:1", "second:1", "loud:2", "text:hello", "generic:plain" }));
}

TEST_F(HubTest, EveryWayOfEndingATokenEndsTheSubscription)
{
    // Pairs a name with an action that ends a token. The token sits in an optional so that one of
    // the actions can destroy it; the hub is passed because Unsubscribe needs it.
    const std::vector<std::pair<std::string, std::function<void(MessageHub&, std::optional<SubscriptionToken>&)>>>
        ends {
            { "Dispose", [](MessageHub&, std::optional<SubscriptionToken>& token) { token->Dispose(); } },
            { "destroy", [](MessageHub&, std::optional<SubscriptionToken>& token) { token.reset(); } },
            { "Unsubscribe",
                [](MessageHub& owner, std::optional<SubscriptionToken>& token) { owner.Unsubscribe<Ping>(*token); } },
            { "move-assign over",
                [](MessageHub&, std::optional<SubscriptionToken>& token) { *token = SubscriptionToken(); } },
        };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        journal.clear();
        // The tokens are local to the loop body, so the handlers of one round are gone before the
        // next and the count of 1 holds in every round.
        auto kept = hub.Subscribe<Ping>(Writer("kept"));
        std::optional<SubscriptionToken> token = hub.Subscribe<Ping>(Writer("ended"));
        end(hub, token);
        hub.Publish(Ping(1));
        EXPECT_EQ(journal, (std::vector<std::string> { "kept:1" }));
        EXPECT_EQ(hub.SubscriberCount<Ping>(), 1u);
    }
}

TEST_F(HubTest, MovingATokenKeepsTheSubscription)
{
    SubscriptionToken token = hub.Subscribe<Ping>(Writer("moved"));
    SubscriptionToken target = std::move(token);
    // The token was moved from and owns nothing now, so this must leave the subscription held by
    // target alone.
    token.Dispose();
    hub.Publish(Ping(1));
    EXPECT_EQ(journal, (std::vector<std::string> { "moved:1" }));
    EXPECT_TRUE(target.IsActive());
    EXPECT_FALSE(token.IsActive());
}

TEST_F(HubTest, UnsubscribeRefusesATokenOfAnotherTypeOrHub)
{
    MessageHub other;
    auto token = hub.Subscribe<Ping>(Writer("kept"));
    // The type has to match exactly, even though LoudPing derives from Ping. Both refused calls
    // leave the subscription running, as the Publish below shows.
    EXPECT_THROW(hub.Unsubscribe<LoudPing>(token), std::invalid_argument);
    EXPECT_THROW(other.Unsubscribe<Ping>(token), std::invalid_argument);
    hub.Publish(Ping(1));
    EXPECT_EQ(journal, (std::vector<std::string> { "kept:1" }));

    hub.Unsubscribe<Ping>(token);
    // Repeating Unsubscribe with a token that has already ended is accepted, not refused.
    hub.Unsubscribe<Ping>(token);
    EXPECT_EQ(hub.SubscriberCount<Ping>(), 0u);
}

TEST_F(HubTest, RefusesAnEmptyHandler)
{
    EXPECT_THROW((void)hub.Subscribe<Ping>(nullptr), std::invalid_argument);
}

TEST_F(HubTest, HandlersMaySubscribeAndUnsubscribeDuringADelivery)
{
    SubscriptionToken self;
    SubscriptionToken victim;
    SubscriptionToken added;
    self = hub.Subscribe<Ping>([&](const Ping& ping) {
        journal.push_back("self:" + std::to_string(ping.value));
        self.Dispose();
        added = hub.Subscribe<Ping>(Writer("added"));
        if (ping.value == 1) {
            // Self has ended its own token by now, so the nested Publish does not come back to it.
            // It runs killer:2, which ends the victim, and added:2. The outer delivery then goes
            // on with killer:1, skips the victim, and leaves out the handler added since it began.
            hub.Publish(Ping(2));
        }
    });
    auto killer = hub.Subscribe<Ping>([&](const Ping& ping) {
        journal.push_back("killer:" + std::to_string(ping.value));
        victim.Dispose();
    });
    victim = hub.Subscribe<Ping>(Writer("victim"));

    hub.Publish(Ping(1));
    // The nested publish already sees the handler added before it.
    EXPECT_EQ(journal, (std::vector<std::string> { "self:1", "killer:2", "added:2", "killer:1" }));

    journal.clear();
    hub.Publish(Ping(3));
    EXPECT_EQ(journal, (std::vector<std::string> { "killer:3", "added:3" }));
}

TEST_F(HubTest, AThrowingHandlerIsLoggedAndTheOthersStillRun)
{
    auto thrower = hub.Subscribe<Ping>([](const Ping&) { throw std::runtime_error("handler failed"); });
    auto after = hub.Subscribe<Ping>(Writer("after"));

    hub.Publish(Ping(1));
    // Sends a second message by way of the worker, so that both paths are shown to log the
    // exception and go on to the next handler. That gives the two equal log lines below.
    hub.PublishAsync(Ping(2));
    hub.Drain();

    EXPECT_EQ(journal, (std::vector<std::string> { "after:1", "after:2" }));
    EXPECT_EQ(LogTexts(host::LogLevel::Error),
        (std::vector<std::string> {
            "Exception in message hub handler: handler failed", "Exception in message hub handler: handler failed" }));
}

TEST_F(HubTest, TheSenderIsAWeakHandle)
{
    auto& object = host::GameObject::Create("sender");
    auto& marker = object.AddComponent<Marker>();
    std::vector<bool> seen;
    auto token = hub.Subscribe<Ping>([&](const Ping& ping) {
        seen.push_back(ping.Sender().IsAlive());
        // The sender is a Marker, so asking for it as a GameObject gives null even while it lives,
        // and asking for it as a Marker gives null once it is gone.
        EXPECT_EQ(ping.SenderAs<Marker>(), ping.Sender().IsAlive() ? &marker : nullptr);
        EXPECT_EQ(ping.SenderAs<host::GameObject>(), nullptr);
    });

    // One message object is published before and after the sender's destruction, so the change
    // from true to false comes from its handle and not from a new message.
    const Ping fromMarker(1, &marker);
    hub.Publish(fromMarker);
    const Ping none(2);
    hub.Publish(none);

    host::Engine::Destroy(object);
    // The sender is expected to be gone after this step, not directly after Destroy.
    host::Engine::Step();
    hub.Publish(fromMarker);
    hub.PublishAsync(fromMarker);
    hub.Drain();

    EXPECT_EQ(seen, (std::vector<bool> { true, false, false, false }));
}

TEST_F(HubTest, AsynchronousPublishRunsOnAWorkerThreadInOrder)
{
    constexpr int count = 500;
    const auto main = std::this_thread::get_id();
    std::vector<int> received;
    std::vector<std::thread::id> threads;
    auto token = hub.Subscribe<Ping>([&](const Ping& ping) {
        received.push_back(ping.value);
        threads.push_back(std::this_thread::get_id());
    });

    for (int i = 0; i < count; ++i) {
        hub.PublishAsync(Ping(i));
    }
    // Both vectors are written on the worker, so they may be read here only after Drain has waited
    // for the queue to empty.
    hub.Drain();

    // Stops the test on a wrong count, because the loop below indexes up to count - 1.
    ASSERT_EQ(received.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(received[static_cast<std::size_t>(i)], i);
        EXPECT_NE(threads[static_cast<std::size_t>(i)], main);
    }
}

TEST_F(HubTest, DrainAlsoWaitsForMessagesQueuedByHandlers)
{
    std::vector<int> received;
    auto token = hub.Subscribe<Ping>([&](const Ping& ping) {
        received.push_back(ping.value);
        if (ping.value < 5) {
            // Queues the next message while Drain is already waiting. Starting from 1, the chain
            // runs to 5, where the condition fails, and Drain must not return before that.
            hub.PublishAsync(Ping(ping.value + 1));
        }
    });
    hub.PublishAsync(Ping(1));
    hub.Drain();
    EXPECT_EQ(received, (std::vector<int> { 1, 2, 3, 4, 5 }));
}

TEST_F(HubTest, DrainFromTheWorkerIsRefused)
{
    // Waiting here for the queue would mean that the worker waits for itself. The call is refused
    // with a logged error, and the Drain on the main thread still returns.
    auto token = hub.Subscribe<Ping>([&](const Ping&) { hub.Drain(); });
    hub.PublishAsync(Ping(1));
    hub.Drain();
    EXPECT_TRUE(host::Log::Contains("MessageHub::Drain called from a handler on the hub's worker"));
}

TEST_F(HubTest, AHandlerMayEndItsOwnTokenOnTheWorker)
{
    // Declared before the subscription because the handler reaches it by reference. It is filled
    // before the first message is queued, so the worker finds it set.
    std::optional<SubscriptionToken> token;
    int calls = 0;
    token = hub.Subscribe<Ping>([&](const Ping&) {
        ++calls;
        token->Dispose();
    });
    hub.PublishAsync(Ping(1));
    // Queued in addition to the first message, but by the time it is delivered the handler may
    // have ended its token, and it must then not be called: calls stays at 1.
    hub.PublishAsync(Ping(2));
    hub.Drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hub.SubscriberCount<Ping>(), 0u);
}

TEST(HubLifetime, DestroyingTheHubDeliversWhatIsQueuedFirst)
{
    // The vector and the token are declared outside the hub's scope, since the hub's destructor
    // still runs handlers that write to the vector.
    std::vector<int> received;
    std::optional<SubscriptionToken> token;
    {
        MessageHub hub;
        token = hub.Subscribe<Ping>([&](const Ping& ping) { received.push_back(ping.value); });
        for (int i = 0; i < 100; ++i) {
            hub.PublishAsync(Ping(i));
        }
    }
    ASSERT_EQ(received.size(), 100u);
    EXPECT_EQ(received.back(), 99);
    // The token outlives its hub and ends as a no-op.
    token->Dispose();
    EXPECT_FALSE(token->IsActive());
}

} // namespace
