#pragma once

#include "host/notifications/LocalNotifications.h"
#include "host/notifications/LocalTime.h"
#include "src/bridge/NotificationLocalData.h"

#include <string>
#include <string_view>

namespace prankcall {

// Invites the user back with local notifications at 21:00 local time: on the
// launch that creates its save file it schedules one on each of the days 1,
// 3, 5 and 7 after the first play and one on each of the days 8 to 39. Later
// launches only record the launch time. All its work happens in the
// constructor, on the main thread.
class AndroidNotificationHelper {
public:
    // Failures of the device's notification service are not caught here.
    AndroidNotificationHelper();

    // Starts a background write of the state and returns at once.
    void SaveData();

    // Sends a notification with the first texts 20 seconds from now on the
    // channel "test_noti", without recording it.
    void TestNotification();

private:
    friend class AndroidNotificationHelperAccess;

    void LoadData();
    void CheckAndSchedule();
    void ScheduleDayNotification(int day, int titleIndex);
    void RefreshDailyNotifications();
    void CancelNotificationIfTooClose(const NotificationData& data);
    host::NotificationChannel GetOrCreateChannel(const std::string& id);
    host::Notification BuildNotification(int titleIndex, host::LocalTime fireTime);
    // Whole 24-hour periods since the first play, truncated toward zero.
    long long DaysSinceFirstPlay() const;
    // 21:00 on the date of the first play plus `day` days.
    host::LocalTime FireTimeOfDay(long long day) const;
    void Info(std::string_view text) const;

    NotificationLocalData _notificationLocalData;
    // The file is there but could not be read: the record in memory is a
    // stand-in, never saved over it.
    bool _fileUnread = false;
    std::string DebugTag;
    std::string LocalFilePath;
};

} // namespace prankcall
