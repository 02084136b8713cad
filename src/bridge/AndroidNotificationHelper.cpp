/*
 * Plans the notifications that call the user back, all counted from the date of the first play.
 * The constructor loads or creates the saved record and then decides from it whether to schedule:
 * equal first and last play times mark a new record, and only then are the notifications sent.
 * Each one takes its channel from GetOrCreateChannel, its texts from BuildNotification and its
 * time from FireTimeOfDay, and its id and fire time go into the record, which is saved again. A
 * file that could not be read blocks both scheduling and saving during load.
 */
#include "src/bridge/AndroidNotificationHelper.h"

#include "host/localization/Localization.h"
#include "host/notifications/LocalClock.h"
#include "host/savefile/SaveFile.h"
#include "src/core/DLog.h"

#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <string>

namespace prankcall {

namespace {

using namespace std::chrono_literals;

// Both spans are converted to the tick unit of the saved times, so they can be compared directly
// with differences of raw tick counts.
constexpr std::int64_t kTicksPerDay = host::Ticks { std::chrono::days { 1 } }.count();
constexpr std::int64_t kTooCloseTicks = host::Ticks { 4h }.count();
// With the first daily notification on day 8, 32 of them reach day 39.
constexpr int kDailyCount = 32;
// Texts are numbered 0 to 9. Raising this needs a title and a message in the localization for
// every added number.
constexpr int kTitleCount = 10;

// Reads the local clock, the same scale as the fire times, so the two can be subtracted without a
// time zone conversion.
std::int64_t NowTicks()
{
    return host::ToTicks(host::LocalClock::Now());
}

} // namespace

AndroidNotificationHelper::AndroidNotificationHelper()
    : DebugTag("AndroidNotificationHelper")
    , LocalFilePath("notification.dat")
{
    // Loading has to come first: CheckAndSchedule decides on the play times and the _fileUnread
    // flag that LoadData sets.
    LoadData();
    CheckAndSchedule();
}

void AndroidNotificationHelper::SaveData()
{
    host::SaveFile::Save(LocalFilePath, _notificationLocalData);
}

void AndroidNotificationHelper::TestNotification()
{
    const host::NotificationChannel channel = GetOrCreateChannel("test_noti");
    host::Notification notification = BuildNotification(0, host::LocalClock::Now() + 20s);
    // Overrides the value from BuildNotification, so that a tap does not dismiss the test
    // notification.
    notification.shouldAutoCancel = false;
    host::LocalNotifications::SendNotification(notification, channel.id);
}

// Ends in one of three states. A loaded record keeps its first play time and gets a new last one;
// a missing file gives a new record that is saved at once; a read error gives a new record that
// stays in memory, with _fileUnread set.
void AndroidNotificationHelper::LoadData()
{
    std::optional<NotificationLocalData> loaded;
    try {
        if (host::SaveFile::Exists(LocalFilePath)) {
            loaded = host::SaveFile::Load<NotificationLocalData>(LocalFilePath);
        }
    } catch (const host::SaveFileReadError& error) {
        // The file may well hold the first-play time: nothing is written over
        // it, and this launch, which is no first one, schedules nothing.
        DLog::LogError("EEEEEEEE :" + std::string(error.what())
            + "; the scheduler runs on a new record, which is not saved over it, and schedules nothing");
        _fileUnread = true;
    } catch (const std::exception& error) {
        // Handlers are tried in order, so the read error has to be caught above this one. Here
        // _fileUnread stays false: the code below saves a new record, and the launch counts as a
        // first one.
        DLog::LogError("EEEEEEEE :" + std::string(error.what()));
    }
    if (loaded) {
        _notificationLocalData = *loaded;
        _notificationLocalData.lastTimePlay = NowTicks();
        SaveData();
        return;
    }
    // The clock is read once for both fields. Two readings could differ by a few ticks, and
    // CheckAndSchedule would then take the new record for an old one and schedule nothing.
    const std::int64_t now = NowTicks();
    _notificationLocalData = NotificationLocalData {};
    _notificationLocalData.firstTimePlay = now;
    _notificationLocalData.lastTimePlay = now;
    if (!_fileUnread) {
        SaveData();
    }
}

void AndroidNotificationHelper::CheckAndSchedule()
{
    if (_fileUnread) {
        return;
    }
    if (DaysSinceFirstPlay() > 6) {
        Info("Create Daily Notification for next day");
        return;
    }
    // LoadData moves the last play time on for a loaded record, so the two times differ on a later
    // launch, and the notifications sent on the first one are left as they are.
    if (_notificationLocalData.firstTimePlay != _notificationLocalData.lastTimePlay) {
        return;
    }
    ScheduleDayNotification(1, 0);
    ScheduleDayNotification(3, 1);
    ScheduleDayNotification(5, 2);
    ScheduleDayNotification(7, 3);
    RefreshDailyNotifications();
}

// The day selects the channel, the fire date and the key in the record. Day 7 with title 3 uses
// "channel_day_7" and fires at 21:00 seven dates after the first play. Saving after each one keeps
// the ids already handed out if a later send throws.
void AndroidNotificationHelper::ScheduleDayNotification(int day, int titleIndex)
{
    Info("ScheduleNextNotification For day " + std::to_string(day));
    Info("Get channel ...");
    const host::NotificationChannel channel = GetOrCreateChannel("channel_day_" + std::to_string(day));
    Info("Channel: " + channel.id);
    Info("Create new notification!");
    const host::Notification notification = BuildNotification(titleIndex, FireTimeOfDay(day));
    const int id = host::LocalNotifications::SendNotification(notification, channel.id);
    _notificationLocalData.notificationIds[day] = NotificationData { id, host::ToTicks(notification.fireTime) };
    Info("Title: " + notification.title);
    Info("Text: " + notification.text);
    Info("FireTime: " + host::FormatLocalTime(notification.fireTime));
    SaveData();
}

void AndroidNotificationHelper::RefreshDailyNotifications()
{
    // The old ids are needed for cancelling, so this must run before the list is cleared.
    for (const NotificationData& data : _notificationLocalData.dailyNotifications) {
        host::LocalNotifications::CancelNotification(data.id);
    }
    const long long days = DaysSinceFirstPlay();
    _notificationLocalData.dailyNotifications.clear();
    // The four single notifications use texts 0 to 3, so on the first day the daily ones go on
    // with 4.
    long long titleIndex = days + 4;
    for (int i = 0; i < kDailyCount; ++i) {
        // Counted from the first play, as FireTimeOfDay expects, not from today. With 0 days
        // elapsed, i = 0 gives day 8 and i = 31 gives day 39.
        const long long day = days + 8 + i;
        Info("ScheduleNextNotification For day " + std::to_string(day));
        const host::NotificationChannel channel = GetOrCreateChannel("daily_channel");
        // Wraps the text number into 0 to 9: on the first launch day 13 takes text 9, day 14
        // returns to 0 and day 39 ends on 5.
        if (titleIndex >= kTitleCount) {
            titleIndex %= kTitleCount;
        }
        const host::Notification notification = BuildNotification(static_cast<int>(titleIndex), FireTimeOfDay(day));
        const int id = host::LocalNotifications::SendNotification(notification, channel.id);
        _notificationLocalData.dailyNotifications.push_back(
            NotificationData { id, host::ToTicks(notification.fireTime) });
        Info("Title: " + notification.title);
        Info("Text: " + notification.text);
        Info("FireTime: " + host::FormatLocalTime(notification.fireTime));
        ++titleIndex;
    }
    // Cancelling does not remove the entry, so the list can be walked while this runs, and the
    // record keeps the ids of cancelled notifications too.
    for (const NotificationData& data : _notificationLocalData.dailyNotifications) {
        CancelNotificationIfTooClose(data);
    }
    SaveData();
}

// Drops a pending notification that is overdue or less than four hours away. For one due at 21:00,
// a check at 18:00 cancels it and one at 16:00 keeps it; exactly four hours is kept as well.
// Notifications with another status are left alone.
void AndroidNotificationHelper::CancelNotificationIfTooClose(const NotificationData& data)
{
    const host::NotificationStatus status = host::LocalNotifications::GetNotificationStatus(data.id);
    Info("Found Notifi id:" + std::to_string(data.id) + " with status:" + host::ToString(status) + " ");
    if (status != host::NotificationStatus::Scheduled) {
        return;
    }
    const std::int64_t diff = data.fireTimeInTicks - NowTicks();
    Info("Diff from fire time: " + std::to_string(diff));
    if (diff < 0) {
        Info("Notification is out of time: Cancel notification");
        host::LocalNotifications::CancelNotification(data.id);
    } else if (diff < kTooCloseTicks) {
        Info("Cancel notification: diffFromFireTime below threshold (4h)");
        host::LocalNotifications::CancelNotification(data.id);
    }
}

// An empty id in the answer means that the channel does not exist yet. An existing channel is
// returned unchanged, and Android does not let an app raise a channel's importance after its
// creation, so edits to the settings below reach only devices that do not have the channel. In the
// daily loop the first pass registers it and the others find it.
host::NotificationChannel AndroidNotificationHelper::GetOrCreateChannel(const std::string& id)
{
    host::NotificationChannel channel = host::LocalNotifications::GetNotificationChannel(id);
    if (!channel.id.empty()) {
        return channel;
    }
    Info("Create Notification Channel: " + id);
    channel = host::NotificationChannel { .id = id,
        .name = id,
        .description = "Generic notifications",
        .importance = host::NotificationImportance::High,
        .canBypassDnd = true,
        .canShowBadge = true,
        .enableLights = true,
        .enableVibration = true,
        .lockScreenVisibility = host::LockScreenVisibility::Public };
    host::LocalNotifications::RegisterNotificationChannel(channel);
    return channel;
}

// The texts are translated now, not when the notification fires, so one already scheduled keeps
// the language of the moment it was built.
host::Notification AndroidNotificationHelper::BuildNotification(int titleIndex, host::LocalTime fireTime)
{
    Info("startTitleIndex: " + std::to_string(titleIndex));
    const host::Localization& localization = host::Localization::Instance();
    return host::Notification { .title = localization.Translate("noti_title_" + std::to_string(titleIndex)),
        .text = localization.Translate("noti_message_" + std::to_string(titleIndex)),
        .smallIcon = "icon_0",
        .largeIcon = "icon_1",
        .fireTime = fireTime,
        .number = 1,
        .shouldAutoCancel = true,
        .showInForeground = false };
}

long long AndroidNotificationHelper::DaysSinceFirstPlay() const
{
    // The first-play time comes from the file and may lie so far off that the
    // difference does not fit: it then counts as the farthest time possible.
    std::int64_t elapsed = 0;
    if (__builtin_sub_overflow(NowTicks(), _notificationLocalData.firstTimePlay, &elapsed)) {
        // Subtracting a negative number can only overflow upward and subtracting any other only
        // downward, so the sign of the first play time tells which limit to use.
        elapsed = _notificationLocalData.firstTimePlay < 0 ? std::numeric_limits<std::int64_t>::max()
                                                           : std::numeric_limits<std::int64_t>::min();
    }
    return elapsed / kTicksPerDay;
}

// Counts calendar dates, unlike DaysSinceFirstPlay with its 24-hour periods. The time of day of
// the first play is cut off first: after a first play at 23:30, day 1 is 21:00 on the next date,
// only 21.5 hours later.
host::LocalTime AndroidNotificationHelper::FireTimeOfDay(long long day) const
{
    const auto firstDate = std::chrono::floor<std::chrono::days>(host::FromTicks(_notificationLocalData.firstTimePlay));
    return host::LocalTime { firstDate + std::chrono::days { day } } + 21h;
}

// The tag is joined without a separator, so a line reads "AndroidNotificationHelperGet channel
// ...".
void AndroidNotificationHelper::Info(std::string_view text) const
{
    DLog::Log(DebugTag + std::string(text));
}

} // namespace prankcall
