/*
 * Saves the notification service's state, wipes the process state and puts the saved state back,
 * then compares what the service reports. The fixture leaves one scheduled and one overdue
 * notification plus a cancelled one, so ids 1 to 3 are spent in every test. A reset also returns
 * the clock to real time and the default zone, so the restoring tests fix the clock again before
 * they look at any status. Status follows from the stored fire instant and the current clock,
 * which is why a restored notification can become due later.
 */
#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/notifications/LocalClock.h"
#include "host/notifications/LocalNotifications.h"
#include "tests/support/HostTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// A relaunch of the app in one process: the state is saved, the process state
// is reset, and the state is put back, as a device keeps its notifications
// while the app is closed.
class LocalNotificationsStateTest : public testing_support::HostTest {
protected:
    // The order counts: the zone comes before the local time that is read in it, and the channels
    // before the sends, which throw on an unknown channel. The sends hand out ids 1, 2 and 3.
    void SetUp() override
    {
        HostTest::SetUp();
        LocalClock::SetTimeZone("Europe/Berlin");
        LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 10, 15, 0, 0));
        LocalNotifications::RegisterNotificationChannel(NotificationChannel { .id = "channel_day_1",
            .name = "Day 1",
            .description = "The first day",
            .importance = NotificationImportance::High,
            .enableVibration = true });
        LocalNotifications::RegisterNotificationChannel(NotificationChannel { .id = "daily_channel", .name = "Daily" });
        dayOne = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 11, 21, 0), "one"), "channel_day_1");
        cancelled = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 12, 21, 0), "two"), "daily_channel");
        // The fire time is an hour before the fixed clock, so this one is delivered at once but
        // stays in the service's list.
        past = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 10, 14, 0), "past"), "daily_channel");
        // Cancelling removes the notification, yet its id stays spent.
        LocalNotifications::CancelNotification(cancelled);
    }

    // Fills in the icons, number and auto-cancel flag too, so that a field lost between saving and
    // restoring shows when whole notifications are compared.
    static Notification At(LocalTime fireTime, std::string title)
    {
        return Notification { .title = std::move(title),
            .text = "Text",
            .smallIcon = "icon_0",
            .largeIcon = "icon_1",
            .fireTime = fireTime,
            .number = 2,
            .shouldAutoCancel = true };
    }

    // The size check protects the indexing below. A failed ASSERT leaves only this helper, so the
    // calling test still runs on.
    static void ExpectSame(const std::vector<SentNotification>& actual, const std::vector<SentNotification>& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].id, expected[i].id) << i;
            EXPECT_EQ(actual[i].channelId, expected[i].channelId) << i;
            EXPECT_EQ(actual[i].notification, expected[i].notification) << i;
            EXPECT_EQ(actual[i].fireInstant, expected[i].fireInstant) << i;
        }
    }

    // Sends and cancels both write entries of this kind, so a count of zero means that neither has
    // happened since the trace was last emptied.
    static std::size_t NotificationTraceCount()
    {
        std::size_t count = 0;
        for (const TraceEntry& entry : Trace::Entries()) {
            count += entry.kind == "notification" ? 1 : 0;
        }
        return count;
    }

    int dayOne = 0;
    int cancelled = 0;
    int past = 0;
};

TEST_F(LocalNotificationsStateTest, TheSavedStateHoldsTheChannelsTheLiveNotificationsAndTheNextId)
{
    const NotificationServiceState state = LocalNotifications::SaveState();
    EXPECT_EQ(state.channels, LocalNotifications::GetNotificationChannels());
    ExpectSame(state.sent, LocalNotifications::Notifications());
    ASSERT_EQ(state.sent.size(), 2U);
    EXPECT_EQ(state.sent[0].id, dayOne);
    EXPECT_EQ(state.sent[1].id, past);
    // Three ids were handed out although only two notifications are left, so the saved counter
    // must stand at 4, not at the number of live entries plus one.
    EXPECT_EQ(state.nextId, 4);
}

TEST_F(LocalNotificationsStateTest, ARestoredStateSurvivesAResetWhole)
{
    const NotificationServiceState state = LocalNotifications::SaveState();
    const auto channels = LocalNotifications::GetNotificationChannels();
    const auto sent = LocalNotifications::Notifications();

    // The reset also has to empty the trace, or the entries written by SetUp would spoil the zero
    // count further down.
    ProcessState::ResetAll();
    ASSERT_TRUE(LocalNotifications::Notifications().empty());
    LocalClock::SetTimeZone("Europe/Berlin");
    // One hour later than at the save: the first notification is still ahead of the clock and the
    // overdue one still behind it.
    LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 10, 16, 0, 0));
    LocalNotifications::RestoreState(state);

    EXPECT_EQ(LocalNotifications::GetNotificationChannels(), channels);
    EXPECT_EQ(LocalNotifications::GetNotificationChannel("channel_day_1").importance, NotificationImportance::High);
    ExpectSame(LocalNotifications::Notifications(), sent);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(dayOne), NotificationStatus::Scheduled);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(past), NotificationStatus::Delivered);
    // The cancelled id was not in the saved list, so restoring must not bring it back.
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(cancelled), NotificationStatus::Unknown);
    EXPECT_EQ(NotificationTraceCount(), 0U) << "restoring sends nothing again";

    // Ids stay unique for the life of the device, and the restored ones can be cancelled.
    EXPECT_EQ(LocalNotifications::SendNotification(At(MakeLocalTime(2026, 3, 13, 21, 0), "four"), "daily_channel"), 4);
    LocalNotifications::CancelNotification(dayOne);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(dayOne), NotificationStatus::Unknown);
    ASSERT_EQ(LocalNotifications::Notifications().size(), 2U);
    EXPECT_EQ(LocalNotifications::Notifications().front().id, past);
}

TEST_F(LocalNotificationsStateTest, RestoringReplacesWhatTheServiceHeld)
{
    const NotificationServiceState state = LocalNotifications::SaveState();
    ProcessState::ResetAll();
    LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 10, 16, 0, 0));
    LocalNotifications::RegisterNotificationChannel(NotificationChannel { .id = "other", .name = "Other" });
    const int other = LocalNotifications::SendNotification(At(MakeLocalTime(2026, 4, 1, 9, 0), "other"), "other");
    // After a reset ids start again at 1, so this notification has the same id as one in the saved
    // state. Merging the two lists would leave two entries with one id.
    ASSERT_EQ(other, 1);

    LocalNotifications::RestoreState(state);
    EXPECT_EQ(LocalNotifications::GetNotificationChannel("other").id, "");
    ASSERT_EQ(LocalNotifications::Notifications().size(), 2U);
    EXPECT_EQ(LocalNotifications::Notifications().front().notification.title, "one");

    // A default state is valid input and empties the service, so restoring never adds to what is
    // there.
    LocalNotifications::RestoreState(NotificationServiceState {});
    EXPECT_TRUE(LocalNotifications::GetNotificationChannels().empty());
    EXPECT_TRUE(LocalNotifications::Notifications().empty());
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(dayOne), NotificationStatus::Unknown);
}

TEST_F(LocalNotificationsStateTest, RestoredFireTimesStayAbsoluteInAnotherZone)
{
    const NotificationServiceState state = LocalNotifications::SaveState();
    ProcessState::ResetAll();
    // 21:00 in Berlin on 11 March is 05:00 on 12 March in Tokyo.
    LocalClock::SetTimeZone("Asia/Tokyo");
    // One second before the fire instant of 20:00 UTC on 11 March.
    LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 12, 4, 59, 59));
    LocalNotifications::RestoreState(state);
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(dayOne), NotificationStatus::Scheduled);
    LocalClock::Advance(Ticks { std::chrono::seconds { 1 } });
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(dayOne), NotificationStatus::Delivered);
    // The wall-clock fire time is kept as it was given in Berlin, although the clock now reads
    // 05:00 in Tokyo. Only the fire instant decides the status.
    EXPECT_EQ(LocalNotifications::Notifications().front().notification.fireTime, MakeLocalTime(2026, 3, 11, 21, 0));
}

} // namespace
} // namespace host
