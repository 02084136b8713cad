/*
 * Checks the process-wide notification store through its static calls: a channel must be
 * registered before a send can name it, a send returns an id, and status, cancel and listing work
 * from that id. Status follows from the fire instant and LocalClock, so the cases move the clock
 * and ask again instead of waiting. The fixture puts every case in Berlin at 15:00 on 10 March
 * 2026 with one channel, "daily"; fire times before that count as past. Sends and cancels also
 * leave entries in the trace, which several cases compare with the stored list.
 */
#include "host/notifications/LocalNotifications.h"

#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/notifications/LocalClock.h"
#include "tests/support/HostTest.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {
namespace {

using namespace std::chrono_literals;

class LocalNotificationsTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The zone is set before the local time, so that 15:00 is meant as a Berlin time. In March
        // before the change to summer time that is 14:00 UTC.
        LocalClock::SetTimeZone("Europe/Berlin");
        LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 10, 15, 0, 0));
        LocalNotifications::RegisterNotificationChannel(NotificationChannel { .id = "daily", .name = "Daily" });
    }

    // With the default title, two calls for the same fire time give equal contents. The twin case
    // depends on this, and cases that need distinct notifications pass a title or another time.
    static Notification At(LocalTime fireTime, std::string title = "Title")
    {
        return Notification { .title = std::move(title), .text = "Text", .fireTime = fireTime };
    }

    // Keeps only the entries of kind "notification", in trace order, so that entries of other
    // kinds cannot upset the exact counts and texts compared below.
    static std::vector<std::string> NotificationTrace()
    {
        std::vector<std::string> texts;
        for (const TraceEntry& entry : Trace::Entries()) {
            if (entry.kind == "notification") {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }
};

TEST_F(LocalNotificationsTest, ChannelsAreFoundByIdAndReplacedOnRegistration)
{
    // Looking up an unregistered id does not throw; it gives a channel whose id is empty.
    EXPECT_EQ(LocalNotifications::GetNotificationChannel("none").id, "");
    const NotificationChannel loud { .id = "loud",
        .name = "Loud",
        .description = "Generic",
        .importance = NotificationImportance::High,
        .canBypassDnd = true,
        .enableLights = true,
        .enableVibration = true };
    LocalNotifications::RegisterNotificationChannel(loud);
    EXPECT_EQ(LocalNotifications::GetNotificationChannel("loud"), loud);

    NotificationChannel quiet = loud;
    quiet.importance = NotificationImportance::Low;
    LocalNotifications::RegisterNotificationChannel(quiet);
    // The second registration replaces the whole channel under its id instead of adding one: the
    // list holds "daily" from SetUp and "loud", so its size stays 2.
    EXPECT_EQ(LocalNotifications::GetNotificationChannel("loud"), quiet);
    const auto channels = LocalNotifications::GetNotificationChannels();
    ASSERT_EQ(channels.size(), 2U);
    EXPECT_EQ(channels[0].id, "daily");
    EXPECT_EQ(channels[1], quiet);

    // An empty id is refused, which keeps it free to mean "not found" in the look-up above.
    EXPECT_THROW(LocalNotifications::RegisterNotificationChannel(NotificationChannel {}), std::invalid_argument);
}

TEST_F(LocalNotificationsTest, StatusIsScheduledUntilTheClockReachesTheFireTime)
{
    const int id = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 10, 21, 0, 0)), "daily");
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(id), NotificationStatus::Scheduled);
    LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 10, 20, 59, 59));
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(id), NotificationStatus::Scheduled);
    // 20:59:59 plus one second is exactly 21:00:00, so the fire time itself already counts as
    // delivered. A comparison that needed the clock to be past it would fail here.
    LocalClock::Advance(1s);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(id), NotificationStatus::Delivered);
    LocalClock::Advance(48h);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(id), NotificationStatus::Delivered);
    // The only send has the id held above, so the next number has not been given out yet. Zero is
    // not an id either, as numbering starts at 1.
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(id + 1), NotificationStatus::Unknown);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(0), NotificationStatus::Unknown);
}

TEST_F(LocalNotificationsTest, FireTimeIsFixedInTheZoneOfTheSend)
{
    // 21:00 on the day Berlin moves to summer time is 19:00 UTC.
    const int id = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 29, 21, 0, 0)), "daily");
    const auto sent = LocalNotifications::Notifications();
    ASSERT_EQ(sent.size(), 1U);
    // MakeLocalTime serves here only to count the time since the epoch for 19:00; no zone is
    // applied to it. The expected value is 21:00 less Berlin's summer offset of two hours.
    EXPECT_EQ(sent[0].fireInstant.time_since_epoch(), MakeLocalTime(2026, 3, 29, 19, 0, 0).time_since_epoch());

    LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 29, 20, 59, 0));
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(id), NotificationStatus::Scheduled);
    // The device travels west: 19:30 UTC reads 15:30 in New York, yet the
    // notification has fired.
    LocalClock::SetTimeZone("America/New_York");
    // The clock is set by instant, half an hour after the fire instant of 19:00 UTC. Were the
    // stored wall-clock time read again in New York, 21:00 there would be 01:00 UTC on the next
    // day and the status would still be Scheduled.
    LocalClock::SetInstant(Instant { MakeLocalTime(2026, 3, 29, 19, 30, 0).time_since_epoch() });
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(id), NotificationStatus::Delivered);
}

TEST_F(LocalNotificationsTest, AFireTimeAlreadyPastDeliversAtOnce)
{
    // 14:00 lies an hour before the fixture's clock. The send is accepted, and the status is
    // Delivered without the clock moving.
    const int id = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 10, 14, 0, 0)), "daily");
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(id), NotificationStatus::Delivered);
}

TEST_F(LocalNotificationsTest, IdsAreUniqueAcrossSendsAndCancels)
{
    std::set<int> ids;
    for (int i = 0; i < 20; ++i) {
        // The numbered titles keep the sends from being twins of each other; with equal contents
        // each send would replace the one before it and the final count would be wrong.
        const int id = LocalNotifications::SendNotification(
            At(MakeLocalTime(2026, 3, 11, 21, 0, 0), "Title " + std::to_string(i)), "daily");
        // The insertion fails for an id seen before, so this also shows that the id of a cancelled
        // notification is not handed out again.
        EXPECT_TRUE(ids.insert(id).second) << id;
        if (i % 3 == 0) {
            LocalNotifications::CancelNotification(id);
        }
    }
    EXPECT_EQ(ids.size(), 20U);
    // The cancelled sends are those with i at 0, 3, 6, 9, 12, 15 and 18, seven in all, which
    // leaves 20 - 7 = 13.
    EXPECT_EQ(LocalNotifications::Notifications().size(), 13U);
}

TEST_F(LocalNotificationsTest, AScheduledTwinIsReplacedByTheNewSend)
{
    LocalNotifications::RegisterNotificationChannel(NotificationChannel { .id = "other", .name = "Other" });
    const LocalTime evening = MakeLocalTime(2026, 3, 11, 21, 0, 0);
    const int first = LocalNotifications::SendNotification(At(evening), "daily");
    // Not twins: another channel, content or moment, or one already delivered.
    const int otherChannel = LocalNotifications::SendNotification(At(evening), "other");
    const int otherTitle = LocalNotifications::SendNotification(At(evening, "Other"), "daily");
    const int otherMoment = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 11, 21, 1, 0)), "daily");
    const int delivered = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 10, 9, 0, 0)), "daily");
    // Same channel, content and moment as the send before it, but 09:00 is already past, so that
    // one counts as delivered and both stay in the list.
    const int stillDelivered = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 10, 9, 0, 0)), "daily");

    const int twin = LocalNotifications::SendNotification(At(evening), "daily");

    // The twin gets a fresh id above all earlier ones instead of taking over the id of the send it
    // replaces, whose status becomes Unknown.
    EXPECT_GT(twin, stillDelivered);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(first), NotificationStatus::Unknown);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(twin), NotificationStatus::Scheduled);
    std::vector<int> ids;
    for (const auto& sent : LocalNotifications::Notifications()) {
        ids.push_back(sent.id);
    }
    // The first send is gone and its twin stands at the end, not in the place that was freed.
    EXPECT_EQ(ids, (std::vector<int> { otherChannel, otherTitle, otherMoment, delivered, stillDelivered, twin }));
    // Every send is in the trace, the replaced one too.
    EXPECT_EQ(NotificationTrace().size(), 7U);
}

TEST_F(LocalNotificationsTest, CancelDropsOnlyThatNotification)
{
    const int first = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 11, 21, 0, 0), "A"), "daily");
    const int second = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 12, 21, 0, 0), "B"), "daily");
    const int delivered = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 10, 9, 0, 0), "C"), "daily");

    LocalNotifications::CancelNotification(first);
    // A delivered notification can be cancelled too, and is then Unknown like a scheduled one.
    LocalNotifications::CancelNotification(delivered);
    // Cancelling an id a second time, or one that was never given out, does not throw and changes
    // no other notification. It is still traced, marked as unknown.
    LocalNotifications::CancelNotification(first);
    LocalNotifications::CancelNotification(404);

    EXPECT_EQ(LocalNotifications::GetNotificationStatus(first), NotificationStatus::Unknown);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(delivered), NotificationStatus::Unknown);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(second), NotificationStatus::Scheduled);
    const auto sent = LocalNotifications::Notifications();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].id, second);
    EXPECT_EQ(sent[0].notification.title, "B");

    // The texts are compared exactly, so a change to the trace format or to the numbering from 1
    // must be made here as well. Fire times appear as the wall-clock times that were passed in.
    EXPECT_EQ(NotificationTrace(),
        (std::vector<std::string> {
            "send #1 on daily at 2026-03-11 21:00:00: \"A\" \"Text\"",
            "send #2 on daily at 2026-03-12 21:00:00: \"B\" \"Text\"",
            "send #3 on daily at 2026-03-10 09:00:00: \"C\" \"Text\"",
            "cancel #1",
            "cancel #3",
            "cancel #1 (unknown)",
            "cancel #404 (unknown)",
        }));
}

TEST_F(LocalNotificationsTest, KeepsWhatWasSentInOrder)
{
    // Sets many fields and is later compared as a whole, so that a field lost on the way into the
    // store shows up.
    const Notification full { .title = "Hi",
        .text = "Come back",
        .smallIcon = "icon_0",
        .largeIcon = "icon_1",
        .fireTime = MakeLocalTime(2026, 3, 12, 21, 0, 0),
        .number = 1,
        .shouldAutoCancel = true,
        .showInForeground = false };
    LocalNotifications::RegisterNotificationChannel(NotificationChannel { .id = "other" });
    const int a = LocalNotifications::SendNotification(full, "other");
    // Fires a day before the first send yet is expected after it: the list keeps the order of
    // sending, not of fire times.
    const int b = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 11, 21, 0, 0)), "daily");
    const auto sent = LocalNotifications::Notifications();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].id, a);
    EXPECT_EQ(sent[0].channelId, "other");
    EXPECT_EQ(sent[0].notification, full);
    EXPECT_EQ(sent[1].id, b);
    EXPECT_EQ(sent[1].channelId, "daily");
}

TEST_F(LocalNotificationsTest, SendingOnAnUnknownChannelFails)
{
    EXPECT_THROW(
        LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 11, 21, 0, 0)), "nope"), std::invalid_argument);
    EXPECT_THROW(
        LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 11, 21, 0, 0)), ""), std::invalid_argument);
    // A refused send must leave nothing behind, neither a stored notification nor a trace entry,
    // so the channel has to be checked before either is written.
    EXPECT_TRUE(LocalNotifications::Notifications().empty());
    EXPECT_TRUE(NotificationTrace().empty());
}

TEST_F(LocalNotificationsTest, ResetForgetsChannelsNotificationsAndIds)
{
    LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 11, 21, 0, 0)), "daily");
    // The reset also drops the "daily" channel made in SetUp, so it must be registered again
    // before the next send, which would otherwise throw.
    ProcessState::ResetAll();
    EXPECT_TRUE(LocalNotifications::Notifications().empty());
    EXPECT_TRUE(LocalNotifications::GetNotificationChannels().empty());
    LocalNotifications::RegisterNotificationChannel(NotificationChannel { .id = "daily" });
    // Numbering starts again at 1, though an id was given out before the reset.
    EXPECT_EQ(LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 11, 21, 0, 0)), "daily"), 1);
}

} // namespace
} // namespace host
