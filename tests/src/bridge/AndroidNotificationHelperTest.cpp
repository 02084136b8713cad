/*
 * Runs AndroidNotificationHelper against simulated notifications, clock, localization and save
 * file, and checks what a launch schedules, logs and stores. StartFresh prepares an empty device,
 * and Launch constructs the helper, which does its scheduling in the constructor, then drains
 * pending saves so the file can be read. Tests then move the clock, damage the file or make file
 * calls fail, and launch again. The resulting notifications are compared with FirstLaunchSchedule
 * or with the record stored before. Clock, log, trace and save file are process-wide, so the order
 * of reset, launch and log clearing matters.
 */
#include "src/bridge/AndroidNotificationHelper.h"

#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "host/engine/Trace.h"
#include "host/localization/Localization.h"
#include "host/notifications/LocalClock.h"
#include "host/notifications/LocalNotifications.h"
#include "host/savefile/SaveFile.h"
#include "src/bridge/NotificationLocalData.h"
#include "tests/support/HostTest.h"
#include "tests/support/savefile/FaultyFileSystem.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace prankcall {

// Lets the tests call CancelNotificationIfTooClose directly with a chosen record. It sits in
// prankcall rather than in the unnamed namespace below, so its name can be referred to from other
// source files.
class AndroidNotificationHelperAccess {
public:
    static void CancelNotificationIfTooClose(AndroidNotificationHelper& helper, const NotificationData& data)
    {
        helper.CancelNotificationIfTooClose(data);
    }
};

namespace {

using namespace std::chrono_literals;
using host::LocalClock;
using host::LocalNotifications;
using host::MakeLocalTime;

constexpr const char* kFile = "notification.dat";
// Log lines start with this tag and no separator follows it, so "Title: Title 0" is logged as
// "AndroidNotificationHelperTitle: Title 0".
constexpr const char* kTag = "AndroidNotificationHelper";

// Builds the localization JSON with ten title and message pairs, numbered 0 to 9, in English and
// Vietnamese. The number in the text, such as "Title 4", lets a test tell which index a
// notification was made from.
std::string Terms()
{
    std::string terms;
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        // The comma goes before every pair but the first, because JSON allows no trailing comma.
        terms += (i == 0 ? "" : ",");
        terms += "\"noti_title_" + n + "\": {\"English\": \"Title " + n + "\", \"Vietnamese\": \"Tieu de " + n + "\"},";
        terms += "\"noti_message_" + n + "\": {\"English\": \"Message " + n + "\", \"Vietnamese\": \"Loi " + n + "\"}";
    }
    return R"({"languages": [{"name": "English", "code": "en"}, {"name": "Vietnamese", "code": "vi"}], "terms": {)"
        + terms + "}}";
}

// A fresh device per case: empty data folder, no notifications or channels,
// terms loaded, the clock fixed in the given zone.
class AndroidNotificationHelperTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "notification-helper-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
        // string, and pattern holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        StartFresh("Europe/Berlin", MakeLocalTime(2026, 3, 10, 15, 0, 0));
    }

    void TearDown() override
    {
        // The base teardown runs while the data folder still exists; the folder is deleted last.
        HostTest::TearDown();
        std::filesystem::remove_all(_root);
    }

    // Turns the process into a new device. Tests that loop over cases call it again for each case,
    // so that notifications, channels and saved records of one case do not reach the next.
    void StartFresh(const std::string& zone, host::LocalTime now)
    {
        host::ProcessState::ResetAll();
        // The counter gives each device its own subfolder: SetUp uses "1", and the first call from
        // a test body uses "2". A file left by an earlier case is therefore not found.
        host::SaveFile::SetDataFolder(_root / std::to_string(++_devices));
        host::Localization::Instance().LoadTerms(Terms(), "test terms");
        LocalClock::SetTimeZone(zone);
        LocalClock::SetLocalTime(now);
        // Counts saves of the notification file alone; saves of other files do not disturb the
        // expected numbers.
        host::SaveFile::AddListener([this](const std::string& name, const std::string&) {
            if (name == kFile) {
                ++_saves;
            }
        });
        _saves = 0;
    }

    // Stands for one start of the app. Draining after construction brings the queued saves to the
    // file, so Record and plain file streams see the final state and _saves is complete.
    std::unique_ptr<AndroidNotificationHelper> Launch()
    {
        auto helper = std::make_unique<AndroidNotificationHelper>();
        host::SaveFile::Drain();
        return helper;
    }

    // Reads the stored record afresh on each call. It throws when the content cannot be parsed,
    // which the unreadable file test uses to obtain the expected message.
    static NotificationLocalData Record() { return host::SaveFile::Load<NotificationLocalData>(kFile); }

    // Replaces the whole file with a plain stream, past SaveFile, so arbitrary broken text can be
    // stored and _saves does not count it.
    void WriteFile(const std::string& text) const
    {
        std::ofstream out(host::SaveFile::DataFolder() / kFile, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // Returns the raw bytes through its own stream rather than SaveFile::Load, so it also works
    // for content that does not parse. It drains first so that no queued save is missed.
    static std::string FileText()
    {
        host::SaveFile::Drain();
        std::ifstream in(host::SaveFile::DataFolder() / kFile, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // Keeps the trace texts of kind "notification" in recorded order, which covers both sends and
    // cancels.
    static std::vector<std::string> NotificationTrace()
    {
        std::vector<std::string> texts;
        for (const host::TraceEntry& entry : host::Trace::Entries()) {
            if (entry.kind == "notification") {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }

    static std::vector<std::string> Tagged(std::vector<std::string> texts)
    {
        for (std::string& text : texts) {
            text = kTag + text;
        }
        return texts;
    }

    // Matches a whole info line, not a part of one, so the caller must pass the text with its tag.
    static bool InfoContains(const std::string& text)
    {
        const auto lines = LogTexts(host::LogLevel::Info);
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    // Saves of the notification file since the last StartFresh or since a test set it to zero.
    int _saves = 0;

private:
    std::filesystem::path _root;
    int _devices = 0;
};

// What one scheduled notification should look like; index selects both the title and the message.
struct Expected {
    std::string channel;
    host::LocalTime fireTime;
    int index;
};

// Day notifications then dailies, for a first play on 10 March 2026.
std::vector<Expected> FirstLaunchSchedule()
{
    std::vector<Expected> expected {
        { "channel_day_1", MakeLocalTime(2026, 3, 11, 21, 0, 0), 0 },
        { "channel_day_3", MakeLocalTime(2026, 3, 13, 21, 0, 0), 1 },
        { "channel_day_5", MakeLocalTime(2026, 3, 15, 21, 0, 0), 2 },
        { "channel_day_7", MakeLocalTime(2026, 3, 17, 21, 0, 0), 3 },
    };
    // The index runs on from the four day notifications and wraps after 9, so it equals the
    // position in the whole schedule modulo 10: position 4 has index 4, position 10 has 0, and the
    // last position, 35, has 5.
    const std::vector<int> dailyIndices { 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
        0, 1, 2, 3, 4, 5 };
    // The dailies begin on day 8, the day after the last day notification. Adding whole days to a
    // local time keeps 21:00.
    host::LocalTime fireTime = MakeLocalTime(2026, 3, 18, 21, 0, 0);
    for (const int index : dailyIndices) {
        expected.push_back({ "daily_channel", fireTime, index });
        fireTime += std::chrono::days { 1 };
    }
    return expected;
}

TEST_F(AndroidNotificationHelperTest, FirstLaunchSchedulesDayAndDailyNotificationsAt21)
{
    const auto helper = Launch();

    const std::vector<Expected> expected = FirstLaunchSchedule();
    // Checks the expectation itself: 32 dailies from 18 March end 31 days later, on 18 April.
    ASSERT_EQ(expected.back().fireTime, MakeLocalTime(2026, 4, 18, 21, 0, 0));
    const auto sent = LocalNotifications::Notifications();
    // Must stop the test on a mismatch, because the loops below index both lists with the same k.
    ASSERT_EQ(sent.size(), expected.size());
    for (std::size_t k = 0; k < sent.size(); ++k) {
        SCOPED_TRACE("notification " + std::to_string(k));
        const std::string index = std::to_string(expected[k].index);
        EXPECT_EQ(sent[k].channelId, expected[k].channel);
        EXPECT_EQ(sent[k].notification,
            (host::Notification { .title = "Title " + index,
                .text = "Message " + index,
                .smallIcon = "icon_0",
                .largeIcon = "icon_1",
                .fireTime = expected[k].fireTime,
                .number = 1,
                .shouldAutoCancel = true,
                .showInForeground = false }));
        EXPECT_EQ(LocalNotifications::GetNotificationStatus(sent[k].id), host::NotificationStatus::Scheduled);
    }

    const NotificationLocalData record = Record();
    const std::int64_t launch = host::ToTicks(MakeLocalTime(2026, 3, 10, 15, 0, 0));
    EXPECT_EQ(record.firstTimePlay, launch);
    EXPECT_EQ(record.lastTimePlay, launch);
    EXPECT_EQ(record.notificationIndex, 0);
    // The record stores the four day notifications in a map keyed by day number, not by position,
    // so the entry at position 1 is found under 3. The dailies are kept in a plain list in firing
    // order.
    std::map<int, NotificationData> days;
    const int dayNumbers[] = { 1, 3, 5, 7 };
    for (std::size_t k = 0; k < 4; ++k) {
        days[dayNumbers[k]] = NotificationData { sent[k].id, host::ToTicks(expected[k].fireTime) };
    }
    EXPECT_EQ(record.notificationIds, days);
    std::vector<NotificationData> dailies;
    for (std::size_t k = 4; k < sent.size(); ++k) {
        dailies.push_back(NotificationData { sent[k].id, host::ToTicks(expected[k].fireTime) });
    }
    EXPECT_EQ(record.dailyNotifications, dailies);

    // Created, then once after each day notification and once after the dailies.
    EXPECT_EQ(_saves, 6);
    // The check for dailies that are too close also runs on a first launch, but the nearest daily
    // is more than eight days away, so the trace holds sends and no cancel.
    for (const std::string& text : NotificationTrace()) {
        EXPECT_TRUE(text.starts_with("send #")) << text;
    }
    EXPECT_TRUE(LogTexts(host::LogLevel::Error).empty());
}

TEST_F(AndroidNotificationHelperTest, TheFileListsTheFieldsInDeclaredOrderAndIsReadByTheNextLaunch)
{
    {
        // The inner scope destroys the first helper before the second launch, as a restart of the
        // app would.
        const auto first = Launch();
    }
    std::ifstream in(host::SaveFile::DataFolder() / kFile, std::ios::binary);
    // ordered_json keeps the keys as they stand in the file; the default json type would sort them
    // by name and hide a change of field order.
    const auto file = nlohmann::ordered_json::parse(in);
    const auto keys = [](const nlohmann::ordered_json& object) {
        std::vector<std::string> names;
        for (auto it = object.begin(); it != object.end(); ++it) {
            names.push_back(it.key());
        }
        return names;
    };
    EXPECT_EQ(keys(file),
        (std::vector<std::string> {
            "firstTimePlay", "notificationIds", "dailyNotifications", "lastTimePlay", "notificationIndex" }));
    const std::int64_t launch = host::ToTicks(MakeLocalTime(2026, 3, 10, 15, 0, 0));
    EXPECT_EQ(file.at("firstTimePlay"), launch);
    EXPECT_EQ(file.at("lastTimePlay"), launch);
    EXPECT_EQ(file.at("notificationIndex"), 0);
    const auto sent = LocalNotifications::Notifications();
    ASSERT_EQ(sent.size(), 36U);
    // A map keyed by the day number is a list of [day, notification] pairs.
    const auto& days = file.at("notificationIds");
    ASSERT_EQ(days.size(), 4U);
    const int dayNumbers[] = { 1, 3, 5, 7 };
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(days[k].at(0), dayNumbers[k]);
        // The pair is read by position: element 0 is the day number and element 1 the notification
        // object.
        EXPECT_EQ(keys(days[k].at(1)), (std::vector<std::string> { "id", "fireTimeInTicks" }));
        EXPECT_EQ(days[k].at(1).at("id"), sent[k].id);
        EXPECT_EQ(days[k].at(1).at("fireTimeInTicks"), host::ToTicks(sent[k].notification.fireTime));
    }
    const auto& dailies = file.at("dailyNotifications");
    ASSERT_EQ(dailies.size(), 32U);
    EXPECT_EQ(keys(dailies[0]), (std::vector<std::string> { "id", "fireTimeInTicks" }));
    EXPECT_EQ(dailies[31].at("fireTimeInTicks"), host::ToTicks(MakeLocalTime(2026, 4, 18, 21, 0, 0)));

    // A fresh record at its defaults.
    EXPECT_EQ(host::SaveFile::Text(NotificationLocalData {}),
        R"({"firstTimePlay":0,"notificationIds":[],"dailyNotifications":[],"lastTimePlay":0,"notificationIndex":0})");

    const NotificationLocalData before = Record();
    LocalClock::Advance(24h);
    host::Log::Clear();
    const auto second = Launch();
    EXPECT_TRUE(LogTexts(host::LogLevel::Error).empty());
    NotificationLocalData expected = before;
    // A day is 864000000000 ticks of 100 nanoseconds. Apart from this field the reloaded record
    // must come back unchanged, which shows that the written file was read and accepted.
    expected.lastTimePlay = launch + host::Ticks { 24h }.count();
    EXPECT_EQ(Record(), expected);
}

TEST_F(AndroidNotificationHelperTest, AStoredTimeOutsideTheYearsOneTo9999IsALoadErrorAndTheLaunchAFirstOne)
{
    const std::int64_t launch = host::ToTicks(MakeLocalTime(2026, 3, 10, 15, 0, 0));
    // A valid time one day before the launch. It fills the fields not under test, and since it
    // differs from the launch time, the final checks can tell a replaced record from a kept one.
    const std::string before = std::to_string(host::ToTicks(MakeLocalTime(2026, 3, 9, 15, 0, 0)));
    // The first tick of the year 10000.
    const std::string year10000 = std::to_string(host::ToTicks(MakeLocalTime(9999, 12, 31, 23, 59, 59)) + 10'000'000);
    // The arguments come as first play, last play, fire time, while the JSON holds the fire time
    // before the last play.
    const auto file = [](const std::string& first, const std::string& last, const std::string& fire) {
        return R"({"firstTimePlay":)" + first + R"(,"notificationIds":[[1,{"id":3,"fireTimeInTicks":)" + fire
            + R"(}]],"dailyNotifications":[],"lastTimePlay":)" + last + R"(,"notificationIndex":0})";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* field;
    };
    const Case cases[] = {
        { "the first play at the lowest integer",
            file(std::to_string(std::numeric_limits<std::int64_t>::min()), before, before), "firstTimePlay" },
        { "the first play a tick before the year 1", file("-1", before, before), "firstTimePlay" },
        { "the first play in the year 10000", file(year10000, before, before), "firstTimePlay" },
        { "the first play at the highest integer",
            file(std::to_string(std::numeric_limits<std::int64_t>::max()), before, before), "firstTimePlay" },
        { "the last play before the year 1", file(before, "-1", before), "lastTimePlay" },
        { "a fire time in the year 10000", file(before, before, year10000), "fireTimeInTicks" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartFresh("Europe/Berlin", MakeLocalTime(2026, 3, 10, 15, 0, 0));
        WriteFile(c.text);
        host::Log::Clear();

        const auto helper = Launch();

        const auto errors = LogTexts(host::LogLevel::Error);
        // A single error naming the bad field shows that loading stopped there and that the launch
        // went on without further failures.
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_THAT(errors[0], testing::StartsWith("EEEEEEEE :"));
        EXPECT_THAT(errors[0], testing::HasSubstr(c.field));
        EXPECT_THAT(errors[0], testing::HasSubstr("outside the years 1 to 9999"));
        // The launch time replaces the stored one, so the whole schedule is counted from now, as
        // on a new device.
        EXPECT_EQ(Record().firstTimePlay, launch);
        EXPECT_EQ(Record().lastTimePlay, launch);
        EXPECT_EQ(LocalNotifications::Notifications().size(), FirstLaunchSchedule().size());
    }
}

// A valid file that the system fails to read at the next launch.
struct ReadFault {
    const char* what;
    testing_support::FileCall call;
    int error;
    const char* reason;
};

const ReadFault kReadFaults[] = {
    { "an I/O error on open", testing_support::FileCall::Open, EIO, "cannot be opened: Input/output error" },
    { "an I/O error on read", testing_support::FileCall::Read, EIO, "cannot be read: Input/output error" },
    { "too many open files", testing_support::FileCall::Open, EMFILE, "cannot be opened: Too many open files" },
    { "no permission for the existence check", testing_support::FileCall::Stat, EACCES,
        "cannot be inspected: Permission denied" },
};

// Separates a file that cannot be read from one with bad content. Bad content leads to a new first
// launch that saves over the file; here the file may still be good, so saving would lose the first
// play time and scheduling would double the notifications.
TEST_F(AndroidNotificationHelperTest, AFileTheSystemCannotReadKeepsItsFirstPlayTimeAndNothingIsScheduled)
{
    for (const ReadFault& fault : kReadFaults) {
        SCOPED_TRACE(fault.what);
        StartFresh("Europe/Berlin", MakeLocalTime(2026, 3, 10, 15, 0, 0));
        Launch();
        // Taken before the fault is installed, while the file can still be read.
        const std::string saved = FileText();
        const std::size_t sent = LocalNotifications::Notifications().size();
        const int saves = _saves;
        // Moves to 11 March 15:00, six hours before the first notification fires, so all 36 are
        // still scheduled when their status is checked below.
        LocalClock::Advance(24h);
        host::Log::Clear();
        // With no count given, the fault lasts through the whole launch, including retries.
        testing_support::FaultyFileSystem::Install()->Fail(fault.call, kFile, fault.error);

        const auto second = Launch();

        const auto errors = LogTexts(host::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_THAT(errors[0], testing::StartsWith("EEEEEEEE :Save file \"notification.dat\""));
        EXPECT_THAT(errors[0], testing::HasSubstr(fault.reason));
        EXPECT_THAT(errors[0], testing::HasSubstr("not saved over it"));
        // Equal bytes and an unchanged save count together rule out both a changed file and a
        // rewrite with the same content.
        EXPECT_EQ(FileText(), saved);
        EXPECT_EQ(_saves, saves);
        EXPECT_EQ(LocalNotifications::Notifications().size(), sent);
        for (const auto& notification : LocalNotifications::Notifications()) {
            EXPECT_EQ(LocalNotifications::GetNotificationStatus(notification.id), host::NotificationStatus::Scheduled);
        }
    }
}

TEST_F(AndroidNotificationHelperTest, AReadThatFailsOnceIsTriedAgainAndOnlyTheLastPlayMoves)
{
    for (const ReadFault& fault : kReadFaults) {
        SCOPED_TRACE(fault.what);
        StartFresh("Europe/Berlin", MakeLocalTime(2026, 3, 10, 15, 0, 0));
        Launch();
        const NotificationLocalData before = Record();
        LocalClock::Advance(24h);
        host::Log::Clear();
        // The last argument limits the fault to one call, so the second attempt reads the file and
        // the launch continues as an ordinary later one.
        testing_support::FaultyFileSystem::Install()->Fail(fault.call, kFile, fault.error, 1);

        const auto second = Launch();

        // A fault that the retry overcomes leaves no error in the log.
        EXPECT_TRUE(LogTexts(host::LogLevel::Error).empty());
        NotificationLocalData expected = before;
        expected.lastTimePlay = before.lastTimePlay + host::Ticks { 24h }.count();
        EXPECT_EQ(Record(), expected);
    }
}

TEST_F(AndroidNotificationHelperTest, FirstLaunchCreatesItsChannelsWithFixedSettings)
{
    const auto helper = Launch();

    const auto channels = LocalNotifications::GetNotificationChannels();
    std::vector<std::string> ids;
    for (const auto& channel : channels) {
        ids.push_back(channel.id);
        // The expected name is the id itself, so a channel has no separate display name; the other
        // settings are the same for all five channels.
        EXPECT_EQ(channel,
            (host::NotificationChannel { .id = channel.id,
                .name = channel.id,
                .description = "Generic notifications",
                .importance = host::NotificationImportance::High,
                .canBypassDnd = true,
                .canShowBadge = true,
                .enableLights = true,
                .enableVibration = true,
                .lockScreenVisibility = host::LockScreenVisibility::Public }));
    }
    EXPECT_EQ(ids,
        (std::vector<std::string> {
            "channel_day_1", "channel_day_3", "channel_day_5", "channel_day_7", "daily_channel" }));
}

TEST_F(AndroidNotificationHelperTest, FirstLaunchLogsEachStep)
{
    host::Log::Clear();
    const auto helper = Launch();
    const auto lines = LogTexts(host::LogLevel::Info);
    // Position 4 is the first daily, after the four day notifications.
    const auto firstSent = LocalNotifications::Notifications().at(4).id;

    const auto day1 = Tagged({ "ScheduleNextNotification For day 1", "Get channel ...",
        "Create Notification Channel: channel_day_1", "Channel: channel_day_1", "Create new notification!",
        "startTitleIndex: 0", "Title: Title 0", "Text: Message 0", "FireTime: 2026-03-11 21:00:00" });
    ASSERT_GE(lines.size(), day1.size());
    // Compares the start of the log, so nothing may be logged before the first day notification or
    // between its steps.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(day1.size())), day1);

    // A run of adjacent lines. Day 9 goes straight to its title index, so the daily channel is
    // obtained once and shared by the dailies, whereas day 1 looks up its own.
    const auto firstDaily = Tagged({ "ScheduleNextNotification For day 8", "Create Notification Channel: daily_channel",
        "startTitleIndex: 4", "Title: Title 4", "Text: Message 4", "FireTime: 2026-03-18 21:00:00",
        "ScheduleNextNotification For day 9", "startTitleIndex: 5" });
    EXPECT_NE(std::search(lines.begin(), lines.end(), firstDaily.begin(), firstDaily.end()), lines.end());

    // 18 March 21:00 is 8 days and 6 hours after the launch.
    const auto tooClose = Tagged({ "Found Notifi id:" + std::to_string(firstSent) + " with status:Scheduled ",
        "Diff from fire time: 7128000000000" });
    EXPECT_NE(std::search(lines.begin(), lines.end(), tooClose.begin(), tooClose.end()), lines.end());
    // One difference is logged for each of the 32 dailies and none for the day notifications,
    // which are not checked for closeness.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
            [](const std::string& line) { return line.starts_with(std::string(kTag) + "Diff from fire time: "); }),
        32);
    // This line belongs to launches seven days or more after the first play.
    EXPECT_FALSE(InfoContains(std::string(kTag) + "Create Daily Notification for next day"));
}

// Fire times are planned on the local clock, so the UTC instant has to shift by an hour at the
// change to summer time. Adding fixed 24 hour steps to an instant would make later notifications
// fire at 22:00.
TEST_F(AndroidNotificationHelperTest, FireTimesStayAt21LocalAcrossDaylightSaving)
{
    struct Case {
        std::string zone;
        host::LocalTime firstPlay;
        // The first date on summer time, and 21:00 in UTC before and after it.
        host::LocalTime change;
        // Hours counted from midnight UTC of the local date, so they can exceed 24: 21:00 in New
        // York on winter time is 02:00 UTC the next day, hence 26.
        std::chrono::hours utcBefore;
        std::chrono::hours utcAfter;
    };
    const std::vector<Case> cases {
        { "Europe/Berlin", MakeLocalTime(2026, 3, 10, 15, 0, 0), MakeLocalTime(2026, 3, 29, 0, 0, 0), 20h, 19h },
        { "America/New_York", MakeLocalTime(2026, 3, 1, 15, 0, 0), MakeLocalTime(2026, 3, 8, 0, 0, 0), 26h, 25h },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        StartFresh(c.zone, c.firstPlay);
        const auto helper = Launch();
        const auto sent = LocalNotifications::Notifications();
        ASSERT_EQ(sent.size(), 36U);
        int before = 0;
        int after = 0;
        for (const auto& notification : sent) {
            const host::LocalTime fireTime = notification.notification.fireTime;
            const auto date = std::chrono::floor<std::chrono::days>(fireTime);
            EXPECT_EQ(fireTime - date, 21h) << host::FormatLocalTime(fireTime);
            EXPECT_EQ(LocalClock::Zone().ToLocal(notification.fireInstant), fireTime);
            // The change date is given at midnight, so the notification at 21:00 on that same date
            // already counts as summer time. New York has one on 8 March, its day 7 notification.
            const bool summer = fireTime >= c.change;
            (summer ? after : before) += 1;
            EXPECT_EQ(notification.fireInstant.time_since_epoch(),
                date.time_since_epoch() + (summer ? c.utcAfter : c.utcBefore))
                << host::FormatLocalTime(fireTime);
        }
        // Ensures the schedule really crosses the change. Berlin has 15 notifications before it
        // and 21 after, New York 3 and 33.
        EXPECT_GT(before, 0);
        EXPECT_GT(after, 0);
    }
}

// Covers launches with a good record: they schedule nothing and cancel nothing, even when dailies
// are near or long past, and store just the new last play time.
TEST_F(AndroidNotificationHelperTest, LaterLaunchesOnlyMoveLastTimePlay)
{
    struct Case {
        host::Ticks later;
        // Whether the "next day" line is expected; it starts at exactly seven days after the first
        // play, and one minute less is too early.
        bool dailyLine;
    };
    const std::vector<Case> cases {
        { 1h, false },
        { 48h, false },
        { 6 * 24h + 23h + 59min, false },
        { 7 * 24h, true },
        { 40 * 24h, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(std::chrono::duration_cast<std::chrono::minutes>(c.later).count()) + " min");
        StartFresh("Europe/Berlin", MakeLocalTime(2026, 3, 10, 15, 0, 0));
        {
            const auto first = Launch();
        }
        const NotificationLocalData before = Record();
        const auto notificationsBefore = LocalNotifications::Notifications();
        const auto traceBefore = NotificationTrace();
        const auto channelsBefore = LocalNotifications::GetNotificationChannels();

        LocalClock::Advance(c.later);
        host::Log::Clear();
        // Drops the six saves of the first launch so that the single save of the second one can be
        // counted.
        _saves = 0;
        const auto second = Launch();

        NotificationLocalData expected = before;
        // Taken from the clock rather than computed from the time step, because 40 days cross the
        // change to summer time and local time need not move by the same amount.
        expected.lastTimePlay = host::ToTicks(LocalClock::Now());
        EXPECT_NE(expected.lastTimePlay, before.lastTimePlay);
        EXPECT_EQ(Record(), expected);
        EXPECT_EQ(_saves, 1);
        // Equal traces mean that no send and no cancel was added by the second launch.
        EXPECT_EQ(NotificationTrace(), traceBefore);
        EXPECT_EQ(LocalNotifications::Notifications().size(), notificationsBefore.size());
        EXPECT_EQ(LocalNotifications::GetNotificationChannels(), channelsBefore);
        const auto lines = LogTexts(host::LogLevel::Info);
        EXPECT_EQ(
            lines, c.dailyLine ? Tagged({ "Create Daily Notification for next day" }) : std::vector<std::string> {});
    }
}

// Calls the check directly with the first daily. The limit is strict: exactly 4 hours,
// 144000000000 ticks, keeps the notification, while one second less, 143990000000, cancels it.
TEST_F(AndroidNotificationHelperTest, DailiesCloserThanFourHoursOrPastAreCancelled)
{
    // The first daily fires on 18 March at 21:00 in Berlin, 20:00 UTC.
    const auto utc = [](int hour, int minute) {
        // Uses the calendar fields as UTC by taking the local time's count unchanged, without any
        // zone conversion.
        return host::Instant { MakeLocalTime(2026, 3, 18, hour, minute, 0).time_since_epoch() };
    };
    struct Case {
        std::string what;
        std::string zone;
        host::Instant now;
        bool cancelled;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases {
        { "3 h ahead", "Europe/Berlin", utc(17, 0), true,
            { "Diff from fire time: 108000000000", "Cancel notification: diffFromFireTime below threshold (4h)" } },
        { "just under 4 h ahead", "Europe/Berlin", utc(16, 0) + 1s, true,
            { "Diff from fire time: 143990000000", "Cancel notification: diffFromFireTime below threshold (4h)" } },
        { "4 h ahead", "Europe/Berlin", utc(16, 0), false, { "Diff from fire time: 144000000000" } },
        { "5 h ahead", "Europe/Berlin", utc(15, 0), false, { "Diff from fire time: 180000000000" } },
        // Moved east: 19:00 UTC reads 22:00 in Moscow, past 21:00 on the local
        // clock while the device has not fired it yet.
        { "past on the local clock", "Europe/Moscow", utc(19, 0), true,
            { "Diff from fire time: -36000000000", "Notification is out of time: Cancel notification" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartFresh("Europe/Berlin", MakeLocalTime(2026, 3, 10, 15, 0, 0));
        const auto helper = Launch();
        // The stored fire time is 21:00 on the local clock without a zone, so after a zone change
        // it is compared with the new local time.
        const NotificationData daily = Record().dailyNotifications.at(0);
        // The zone changes only after scheduling, so the delivery instant stays at 20:00 UTC. At
        // 19:00 UTC in Moscow the difference is therefore minus one hour although the status is
        // still Scheduled.
        LocalClock::SetTimeZone(c.zone);
        LocalClock::SetInstant(c.now);
        host::Log::Clear();

        AndroidNotificationHelperAccess::CancelNotificationIfTooClose(*helper, daily);

        std::vector<std::string> expected { "Found Notifi id:" + std::to_string(daily.id) + " with status:Scheduled " };
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(LogTexts(host::LogLevel::Info), Tagged(expected));
        // A cancelled id is forgotten by the device, so its status reads Unknown.
        EXPECT_EQ(LocalNotifications::GetNotificationStatus(daily.id),
            c.cancelled ? host::NotificationStatus::Unknown : host::NotificationStatus::Scheduled);
        EXPECT_EQ(LocalNotifications::Notifications().size(), c.cancelled ? 35U : 36U);
        // Cancelling acts on the device alone; the saved record still lists the daily.
        EXPECT_EQ(Record().dailyNotifications.at(0), daily);
    }
}

TEST_F(AndroidNotificationHelperTest, NotificationsNotScheduledAreLeftAlone)
{
    const auto helper = Launch();
    const NotificationData daily = Record().dailyNotifications.at(0);
    // Half an hour after the first daily fired, so its status is Delivered.
    LocalClock::SetLocalTime(MakeLocalTime(2026, 3, 18, 21, 30, 0));
    host::Log::Clear();

    AndroidNotificationHelperAccess::CancelNotificationIfTooClose(*helper, daily);
    // An id that the device does not know, with a real fire time, so the status alone decides the
    // outcome.
    AndroidNotificationHelperAccess::CancelNotificationIfTooClose(
        *helper, NotificationData { 999, daily.fireTimeInTicks });

    // The missing "Diff from fire time" lines show that the check ends at the status, before any
    // time is compared.
    EXPECT_EQ(LogTexts(host::LogLevel::Info),
        Tagged({ "Found Notifi id:" + std::to_string(daily.id) + " with status:Delivered ",
            "Found Notifi id:999 with status:Unknown " }));
    EXPECT_EQ(LocalNotifications::GetNotificationStatus(daily.id), host::NotificationStatus::Delivered);
    for (const std::string& text : NotificationTrace()) {
        EXPECT_FALSE(text.starts_with("cancel")) << text;
    }
}

TEST_F(AndroidNotificationHelperTest, UnreadableFileCountsAsFirstLaunch)
{
    // Starts with an empty file, non-JSON text and null, then wrong types and missing keys. The
    // number cases include 9223372036854775808, one above the 64-bit maximum, and 2147483648, one
    // above the 32-bit maximum for an id. The last cases give a boolean id, an object instead of
    // the list of pairs, and a pair without its second element.
    const std::vector<std::string> contents {
        "",
        "not json {",
        "null",
        R"({"firstTimePlay": "yesterday", "notificationIds": [], "dailyNotifications": [], "lastTimePlay": 1,
            "notificationIndex": 0})",
        R"({"firstTimePlay": 1, "lastTimePlay": 1})",
        R"({"dailyNotifications":[],"firstTimePlay":639087516000000000,"lastTimePlay":6390875160)",
        // Numbers that are no integer of the field's range.
        R"({"firstTimePlay":1e300,"notificationIds":[],"dailyNotifications":[],"lastTimePlay":0,"notificationIndex":0})",
        R"({"firstTimePlay":1.5,"notificationIds":[],"dailyNotifications":[],"lastTimePlay":0,"notificationIndex":0})",
        R"({"firstTimePlay":9223372036854775808,"notificationIds":[],"dailyNotifications":[],"lastTimePlay":0,)"
        R"("notificationIndex":0})",
        R"({"firstTimePlay":1,"notificationIds":[[1e300,{"id":1,"fireTimeInTicks":2}]],"dailyNotifications":[],)"
        R"("lastTimePlay":0,"notificationIndex":0})",
        R"({"firstTimePlay":1,"notificationIds":[[1,{"id":2147483648,"fireTimeInTicks":2}]],"dailyNotifications":[],)"
        R"("lastTimePlay":0,"notificationIndex":0})",
        R"({"firstTimePlay":1,"notificationIds":[],"dailyNotifications":[{"id":true,"fireTimeInTicks":2}],)"
        R"("lastTimePlay":0,"notificationIndex":0})",
        R"({"firstTimePlay":1,"notificationIds":{"1":{"id":1,"fireTimeInTicks":2}},"dailyNotifications":[],)"
        R"("lastTimePlay":0,"notificationIndex":0})",
        R"({"firstTimePlay":1,"notificationIds":[[1]],"dailyNotifications":[],"lastTimePlay":0,"notificationIndex":0})",
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        StartFresh("Europe/Berlin", MakeLocalTime(2026, 3, 10, 15, 0, 0));
        WriteFile(content);
        std::string reason;
        // Loads the same content directly to learn the exact error text, which the helper must
        // then log behind its prefix.
        try {
            (void)Record();
        } catch (const std::exception& error) {
            reason = error.what();
        }
        // Guards against a content that loads after all, which would leave nothing to test.
        ASSERT_FALSE(reason.empty());
        host::Log::Clear();

        const auto helper = Launch();

        EXPECT_EQ(LogTexts(host::LogLevel::Error), std::vector<std::string> { "EEEEEEEE :" + reason });
        EXPECT_EQ(LocalNotifications::Notifications().size(), 36U);
        const NotificationLocalData record = Record();
        EXPECT_EQ(record.firstTimePlay, host::ToTicks(MakeLocalTime(2026, 3, 10, 15, 0, 0)));
        EXPECT_EQ(record.lastTimePlay, record.firstTimePlay);
        EXPECT_EQ(record.dailyNotifications.size(), 32U);
    }
}

TEST_F(AndroidNotificationHelperTest, LostFileReschedulesOnExistingChannelsAndKeepsOldNotifications)
{
    {
        const auto first = Launch();
    }
    // Only the record is lost; the device keeps its channels and the 36 notifications already
    // handed over.
    WriteFile("{ broken");
    LocalClock::Advance(3 * 24h);
    host::Log::Clear();

    const auto second = Launch();

    const auto sent = LocalNotifications::Notifications();
    // 36 old plus 36 new. The old ones cannot be replaced, since their ids were lost with the
    // file, and the one delivered on 11 March is still listed.
    ASSERT_EQ(sent.size(), 72U);
    // The new schedule counts from the new first play, 13 March.
    EXPECT_EQ(sent[36].notification.fireTime, MakeLocalTime(2026, 3, 14, 21, 0, 0));
    // Position 40 is the first daily of the second schedule, 8 days after 13 March.
    EXPECT_EQ(sent[40].notification.fireTime, MakeLocalTime(2026, 3, 21, 21, 0, 0));
    EXPECT_EQ(Record().firstTimePlay, host::ToTicks(MakeLocalTime(2026, 3, 13, 15, 0, 0)));
    EXPECT_EQ(LocalNotifications::GetNotificationChannels().size(), 5U);
    // Channels are found by id on the device, so no creation is logged although the record is
    // gone.
    for (const std::string& line : LogTexts(host::LogLevel::Info)) {
        EXPECT_FALSE(line.starts_with(std::string(kTag) + "Create Notification Channel")) << line;
    }
}

TEST_F(AndroidNotificationHelperTest, ExistingChannelIsReusedWithItsOwnSettings)
{
    const host::NotificationChannel custom { .id = "daily_channel",
        .name = "Evenings",
        .description = "Set by the user",
        .importance = host::NotificationImportance::Low };
    // Registered before the launch, so the helper finds the id taken and must leave the user's
    // settings alone.
    LocalNotifications::RegisterNotificationChannel(custom);

    const auto helper = Launch();

    EXPECT_EQ(LocalNotifications::GetNotificationChannel("daily_channel"), custom);
    EXPECT_FALSE(InfoContains(std::string(kTag) + "Create Notification Channel: daily_channel"));
    EXPECT_TRUE(InfoContains(std::string(kTag) + "Create Notification Channel: channel_day_1"));
    const auto sent = LocalNotifications::Notifications();
    // The dailies still go to the existing channel, so reuse does not mean that they are skipped.
    EXPECT_EQ(
        std::count_if(sent.begin(), sent.end(), [](const auto& n) { return n.channelId == "daily_channel"; }), 32);
}

TEST_F(AndroidNotificationHelperTest, TestNotificationFiresIn20SecondsUnrecorded)
{
    const auto helper = Launch();
    const NotificationLocalData record = Record();
    // Switched after the launch, so the Vietnamese text below shows that terms are looked up when
    // the notification is created.
    host::Localization::Instance().SetCurrentLanguage("Vietnamese");
    _saves = 0;

    helper->TestNotification();

    const auto sent = LocalNotifications::Notifications();
    ASSERT_EQ(sent.size(), 37U);
    EXPECT_EQ(sent.back().channelId, "test_noti");
    // Differs from the scheduled ones: it fires 20 seconds after 15:00:00, uses its own channel
    // and has shouldAutoCancel off. It takes index 0.
    EXPECT_EQ(sent.back().notification,
        (host::Notification { .title = "Tieu de 0",
            .text = "Loi 0",
            .smallIcon = "icon_0",
            .largeIcon = "icon_1",
            .fireTime = MakeLocalTime(2026, 3, 10, 15, 0, 20),
            .number = 1,
            .shouldAutoCancel = false,
            .showInForeground = false }));
    EXPECT_EQ(LocalNotifications::GetNotificationChannel("test_noti").description, "Generic notifications");
    // A save still waiting in the queue would be missed without this, and the count of zero would
    // prove nothing.
    host::SaveFile::Drain();
    EXPECT_EQ(_saves, 0);
    EXPECT_EQ(Record(), record);
}

} // namespace
} // namespace prankcall
