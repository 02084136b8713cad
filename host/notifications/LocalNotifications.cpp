/*
 * Keeps the registered channels and the sent notifications in one process-wide state. Sending
 * needs a channel registered beforehand and stores an entry under a new id. No step here marks an
 * entry as delivered: its status comes from comparing its stored instant with LocalClock at the
 * time of asking. Saving and restoring copy the channels, entries and id counter as a whole.
 */
#include "host/notifications/LocalNotifications.h"

#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/notifications/LocalClock.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace host {

namespace {

struct NotificationState {
    std::vector<NotificationChannel> channels;
    // Keyed by id, so a walk through the map gives ascending ids.
    std::map<int, SentNotification> sent;
    int nextId = 1;
};

NotificationState& State()
{
    static NotificationState state;
    return state;
}

// A reset also puts the id counter back to 1, so ids from before it can be given out again.
const ResetRegistration reset { [] { State() = NotificationState {}; } };

// Returns the end iterator when no id matches exactly. The iterator holds only until the channel
// list changes.
std::vector<NotificationChannel>::iterator FindChannel(std::string_view id)
{
    auto& channels = State().channels;
    return std::find_if(channels.begin(), channels.end(), [id](const auto& channel) { return channel.id == id; });
}

} // namespace

const char* ToString(NotificationStatus status)
{
    switch (status) {
    case NotificationStatus::Unknown:
        return "Unknown";
    case NotificationStatus::Scheduled:
        return "Scheduled";
    case NotificationStatus::Delivered:
        return "Delivered";
    }
    return "Unknown";
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel)
{
    if (channel.id.empty()) {
        throw std::invalid_argument("A notification channel needs an id");
    }
    // Replacing in place keeps ids unique and the channel's position in the list.
    if (const auto found = FindChannel(channel.id); found != State().channels.end()) {
        *found = channel;
    } else {
        State().channels.push_back(channel);
    }
}

NotificationChannel LocalNotifications::GetNotificationChannel(std::string_view id)
{
    const auto found = FindChannel(id);
    return found != State().channels.end() ? *found : NotificationChannel {};
}

std::vector<NotificationChannel> LocalNotifications::GetNotificationChannels()
{
    return State().channels;
}

int LocalNotifications::SendNotification(const Notification& notification, std::string_view channelId)
{
    if (channelId.empty() || FindChannel(channelId) == State().channels.end()) {
        throw std::invalid_argument("Notification channel \"" + std::string(channelId) + "\" is not registered");
    }
    auto& state = State();
    const int id = state.nextId++;
    // The zone is applied once, here: a later change of zone moves neither the stored instant nor
    // the status.
    SentNotification sent { id, std::string(channelId), notification,
        LocalClock::Zone().ToInstant(notification.fireTime) };
    // A scheduled twin (same channel, content and moment) would only show the
    // same notification twice: the new one stands for it, so that an app
    // that schedules again on each launch at one moment leaves nothing behind.
    const Instant now = LocalClock::NowInstant();
    // This has to run before the insertion, or the new entry would match itself. If #1 is due at
    // 10:00, an equal send at 9:00 removes it and its status becomes Unknown; at 10:00 it counts
    // as delivered and stays beside the new one.
    std::erase_if(state.sent, [&sent, now](const auto& held) {
        const SentNotification& twin = held.second;
        return now < twin.fireInstant && twin.fireInstant == sent.fireInstant && twin.channelId == sent.channelId
            && twin.notification == sent.notification;
    });
    state.sent.emplace(id, std::move(sent));
    Trace::Add("notification",
        "send #" + std::to_string(id) + " on " + std::string(channelId) + " at "
            + FormatLocalTime(notification.fireTime) + ": \"" + notification.title + "\" \"" + notification.text
            + "\"");
    return id;
}

void LocalNotifications::CancelNotification(int id)
{
    const bool known = State().sent.erase(id) > 0;
    Trace::Add("notification", "cancel #" + std::to_string(id) + (known ? "" : " (unknown)"));
}

NotificationStatus LocalNotifications::GetNotificationStatus(int id)
{
    const auto& sent = State().sent;
    const auto found = sent.find(id);
    if (found == sent.end()) {
        return NotificationStatus::Unknown;
    }
    // The exact fire instant already counts as delivered. Setting the clock back before it makes
    // the entry scheduled again.
    return LocalClock::NowInstant() < found->second.fireInstant ? NotificationStatus::Scheduled
                                                                : NotificationStatus::Delivered;
}

std::vector<SentNotification> LocalNotifications::Notifications()
{
    std::vector<SentNotification> result;
    result.reserve(State().sent.size());
    for (const auto& [id, notification] : State().sent) {
        result.push_back(notification);
    }
    return result;
}

NotificationServiceState LocalNotifications::SaveState()
{
    return NotificationServiceState { State().channels, Notifications(), State().nextId };
}

void LocalNotifications::RestoreState(const NotificationServiceState& state)
{
    // Built aside and moved in last, so a copy that throws leaves the current state untouched.
    NotificationState restored;
    restored.channels = state.channels;
    for (const SentNotification& notification : state.sent) {
        // If an id occurs twice, the later entry wins.
        restored.sent[notification.id] = notification;
    }
    restored.nextId = state.nextId;
    State() = std::move(restored);
}

} // namespace host
