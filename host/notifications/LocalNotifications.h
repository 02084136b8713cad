#pragma once

#include "host/notifications/LocalTime.h"

#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class NotificationImportance { None, Low, Default, High };

enum class LockScreenVisibility { Secret, Private, Public };

// A channel groups notifications under settings the user can change in the
// system's settings; it is found by its id.
struct NotificationChannel {
    std::string id {};
    std::string name {};
    std::string description {};
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = false;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;

    bool operator==(const NotificationChannel&) const = default;
};

// What a notification shows and when. The fire time is a wall-clock time of
// the device's zone, fixed to an absolute instant when it is sent.
struct Notification {
    std::string title {};
    std::string text {};
    std::string smallIcon {};
    std::string largeIcon {};
    LocalTime fireTime {};
    // The count a launcher may show on the app icon; 0 shows none.
    int number = 0;
    // Dismissed when the user taps it.
    bool shouldAutoCancel = false;
    bool showInForeground = true;

    bool operator==(const Notification&) const = default;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

const char* ToString(NotificationStatus status);

struct SentNotification {
    int id = 0;
    std::string channelId {};
    Notification notification;
    Instant fireInstant {};
};

// Everything the notification service holds: what a device keeps while an
// app is closed and opened again.
struct NotificationServiceState {
    std::vector<NotificationChannel> channels;
    std::vector<SentNotification> sent;
    int nextId = 1;
};

// The device's local-notification service. Notifications belong to the
// device, not to the app: they outlive any app object and are dropped only by
// cancelling them (or by a process reset between tests). Fire times are read
// on LocalClock. Sends and cancels are recorded in the trace under
// "notification". Main thread only.
class LocalNotifications {
public:
    // Registering an id again replaces the channel's settings. Throws
    // std::invalid_argument for an empty id.
    static void RegisterNotificationChannel(const NotificationChannel& channel);
    // A channel with an empty id when none has this id.
    static NotificationChannel GetNotificationChannel(std::string_view id);
    // In the order they were first registered.
    static std::vector<NotificationChannel> GetNotificationChannels();

    // Schedules the notification and returns its id, unique for the life of
    // the device. A fire time already past delivers it at once. One still
    // scheduled on the same channel with the same content and fire time is
    // replaced: its id is unknown from then on. Throws std::invalid_argument
    // when no channel has the id.
    static int SendNotification(const Notification& notification, std::string_view channelId);

    // Unschedules the notification, or removes it when it was delivered; an
    // unknown id changes nothing.
    static void CancelNotification(int id);

    // Scheduled until the clock reaches the fire time, Delivered from then on;
    // Unknown for an id never sent or cancelled.
    static NotificationStatus GetNotificationStatus(int id);

    // The notifications not cancelled, in the order they were sent.
    static std::vector<SentNotification> Notifications();

    // The service's whole state, and its restoration, so that a simulated
    // relaunch of the app in the same process can keep the device's
    // notifications across a process-state reset.
    static NotificationServiceState SaveState();
    static void RestoreState(const NotificationServiceState& state);
};

} // namespace host
