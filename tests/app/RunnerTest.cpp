/*
 * Plays scenarios through the whole app: the shipped files, taps and native callbacks, restarts,
 * clock, seed and screen options, the JSON trace and bad start conditions. A test changes what
 * Options() gives it, runs, and then reads the result, the files in dataDir and process-wide state
 * such as LocalClock, LocalNotifications and ServiceLocator. That state outlives the call but
 * belongs to the latest run, so it has to be read before the next one starts. dataDir also stays
 * between runs of a test, which makes the second run a second launch; tests that need a first
 * launch again remove it.
 */
#include "tests/app/AppTestSupport.h"

#include "host/engine/Device.h"
#include "host/engine/Engine.h"
#include "host/notifications/LocalClock.h"
#include "host/notifications/LocalNotifications.h"
#include "host/savefile/SaveFile.h"
#include "src/bridge/AdsHelper.h"
#include "src/bridge/ZelvoConstants.h"
#include "src/core/CustomRandom.h"
#include "src/core/GameSingleton.h"
#include "src/core/IRandomService.h"
#include "src/core/ServiceLocator.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>

namespace {

using app_test::RunFile;
using app_test::RunScenario;
using prankcall::BridgeKind;
using prankcall::RunOptions;
using prankcall::RunStatus;
using testing::HasSubstr;

class RunnerTest : public app_test::RunnerFixture {
protected:
    // Hides the fixture's Options() and changes nothing but the bridge. The tests below count on
    // the fixture's clock of 2026-03-10T15:00 and its seed of 7, so changing either there breaks
    // the times and draws expected here.
    RunOptions Options(BridgeKind bridge = BridgeKind::Desktop) const
    {
        RunOptions options = RunnerFixture::Options();
        options.bridge = bridge;
        return options;
    }

    // The shipped files are looked up beside the main road's scenario, so they have to stay in one
    // folder with it.
    static std::filesystem::path Shipped(const char* name)
    {
        return prankcall::Runner::MainRoadScenario().parent_path() / name;
    }

    // The next draws of the app's random service, after a run.
    static std::vector<int> Draws(prankcall::IRandomService& random)
    {
        std::vector<int> draws;
        for (int i = 0; i < 5; ++i) {
            // Drawing moves the generator on: a second call on the same service gives the five
            // numbers that follow, not the same five.
            draws.push_back(random.GetInt(0, 1000000));
        }
        return draws;
    }

    static std::vector<int> AppDraws()
    {
        // Resolves the service that the latest run left registered. Use it after that run and
        // before the next.
        return Draws(*prankcall::ServiceLocator::Instance().Resolve<prankcall::IRandomService>());
    }

    static std::vector<int> DrawsOfSeed(int32_t seed)
    {
        // A fresh generator gives the first five draws of the seed. They equal AppDraws() only if
        // the app itself has drawn nothing so far.
        prankcall::CustomRandom random(seed);
        return Draws(random);
    }

    // Whether the draws come a few draws into the seed's own sequence: the
    // random call/message timer draws once each time a screen arms it.
    static bool ContinueTheSeed(const std::vector<int>& draws, int32_t seed)
    {
        prankcall::CustomRandom random(seed);
        std::vector<int> sequence;
        // Five draws can be found in a sequence of twenty at the offsets 0 to 15, so the app may
        // have drawn up to 15 numbers before. A run whose screens draw more often needs a longer
        // sequence here.
        for (int i = 0; i < 20; ++i) {
            sequence.push_back(random.GetInt(0, 1000000));
        }
        return std::search(sequence.begin(), sequence.end(), draws.begin(), draws.end()) != sequence.end();
    }
};

TEST_F(RunnerTest, TheShippedScenariosPass)
{
    struct Case {
        const char* file;
        BridgeKind bridge;
    };
    // The bridge is part of each case because a scenario with answer or remote lines is malformed
    // on the desktop bridge.
    for (const Case c :
        { Case { "main-road.scenario", BridgeKind::Desktop }, Case { "second-launch.scenario", BridgeKind::Desktop },
            Case { "late-consent.scenario", BridgeKind::Scripted },
            Case { "settings-visit.scenario", BridgeKind::Scripted },
            Case { "chat-road.scenario", BridgeKind::Desktop }, Case { "video-call.scenario", BridgeKind::Scripted },
            Case { "random-popup.scenario", BridgeKind::Scripted } }) {
        std::filesystem::remove_all(dataDir);
        RunOptions options = Options(c.bridge);
        options.scenario = Shipped(c.file);
        const auto result = RunFile(options);
        EXPECT_EQ(result.status, RunStatus::Passed) << c.file << "\n" << result.err;
        // Standard error holds the run's summary alone: every expectation of
        // the file held, over every line printed.
        std::ifstream file(Shipped(c.file));
        std::ptrdiff_t expectations = 0;
        for (std::string line; std::getline(file, line);) {
            // A wait until line counts as an expectation in the run's summary, a plain wait does
            // not. The conditional applies to the whole || expression, so a line adds 1 or 0. The
            // prefix has to stand at the very start of the line, so an indented expectation in a
            // shipped file would make the two counts differ.
            expectations += line.starts_with("expect ") || line.starts_with("wait until ") ? 1 : 0;
        }
        const auto lines = std::count(result.out.begin(), result.out.end(), '\n');
        // MatchesRegex has to match the entire text, so one more line on standard error fails the
        // case even when the run passed.
        EXPECT_THAT(result.err,
            testing::MatchesRegex("passed: " + std::to_string(expectations)
                + " expectations, [0-9]+\\.[0-9] s of app time, " + std::to_string(lines) + " trace lines\n"))
            << c.file;
    }
}

TEST_F(RunnerTest, WithoutAScenarioTheMainRoadRuns)
{
    // Options() names no scenario file, and RunFile then falls back to the main road.
    const auto result = RunFile(Options());
    EXPECT_EQ(result.status, RunStatus::Passed) << result.err;
    EXPECT_TRUE(result.TraceHas("screen FirstView hidden"));
    EXPECT_THAT(result.out, HasSubstr("analytics open_scene {\"name\":\"FirstView\"}\n"));
}

TEST_F(RunnerTest, TwoRunsOnOneDataFolderAreAFirstAndASecondLaunch)
{
    // Not the main road, which walks the app as a new user does.
    const std::string launch = "wait 3\nexpect screen SelectModeView\n";
    const auto first = RunScenario(Options(), launch);
    RunOptions later = Options();
    // Moves the second run to the next morning. With the same clock both runs would start at the
    // same moment.
    later.clock = "2026-03-11T09:30";
    const auto second = RunScenario(later, launch);
    ASSERT_EQ(first.status, RunStatus::Passed) << first.err;
    ASSERT_EQ(second.status, RunStatus::Passed) << second.err;
    EXPECT_TRUE(first.TraceHas("analytics first_loading_complete"));
    // Searches for less than the line above it does, so that the text would be found in whatever
    // kind of trace line it stood. The check for notifications below leaves out the number for the
    // same reason: not one may be sent again.
    EXPECT_FALSE(second.TraceHas("first_loading_complete"));
    EXPECT_TRUE(first.TraceHas("notification send #36"));
    EXPECT_FALSE(second.TraceHas("notification send"));
}

TEST_F(RunnerTest, AMalformedScenarioStopsBeforeAnythingRunsWithItsLineNumber)
{
    struct Case {
        const char* text;
        BridgeKind bridge;
        const char* message;
    };
    const Case cases[] = {
        { "wait 1\n\nwait soon\n", BridgeKind::Desktop, "t.scenario:3: wait needs a number of seconds" },
        { "wait 1\nremote show_open_ads false\n", BridgeKind::Desktop,
            "t.scenario:2: remote needs --bridge scripted, not --bridge desktop" },
        { "wait 1\n\n\nanswer IsOnline false\n", BridgeKind::Jni,
            "t.scenario:4: answer needs --bridge scripted, not --bridge jni" },
        { "remote show_open_ads maybe\n", BridgeKind::Scripted,
            "t.scenario:1: remote 'show_open_ads' needs true or false, not 'maybe'" },
        { "wait 1\nremote no_such_key 1\n", BridgeKind::Scripted,
            "t.scenario:2: the app reads no remote-configuration key 'no_such_key'" },
        { "answer IsConsentFlowFinish false,3\n", BridgeKind::Scripted,
            "t.scenario:1: answer IsConsentFlowFinish needs true or false, not '3'" },
        { "answer ShowBanner true\n", BridgeKind::Scripted,
            "t.scenario:1: 'ShowBanner' is not a question of the bridge" },
        { "answer playback maybe\n", BridgeKind::Scripted, "t.scenario:1: answer playback needs on or off" },
    };
    for (const Case& c : cases) {
        const auto result = RunScenario(Options(c.bridge), c.text);
        EXPECT_EQ(result.status, RunStatus::Malformed) << c.text;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.text;
        // The bad line often follows a valid wait 1. Empty output shows that the whole text is
        // checked first and that the valid lines before the error did not run.
        EXPECT_EQ(result.out, "") << c.text;
        EXPECT_EQ(result.launches, 0) << c.text;
    }
    // The folder is not removed between the cases, so this one check covers them all: a single
    // start of the app could have left the file behind.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "setting.data"));
}

TEST_F(RunnerTest, AFailedExpectationStopsTheRunWithWhatWasExpectedAndWhatCame)
{
    // Each scenario parses and fails while it runs, at the first expectation or tap that does not
    // hold. A trace line that satisfied one expect trace does not serve the next, so the second of
    // two equal lines fails. After a native message the popup needs frames to come up, hence
    // frames 2 before the check that finds it.
    ExpectEachFails({
        { "wait 3\nexpect screen CallEndedView\nwait 1\n",
            "t.scenario:2: expected screen CallEndedView, got SelectModeView" },
        { "frames 1\nexpect popup RatePopup\n", "t.scenario:2: expected popup RatePopup, got no popup" },
        { "wait 3\nnative OnNetworkLost\nframes 2\nexpect no popup\n",
            "t.scenario:4: expected no popup, got LostInternetPopup" },
        { "wait 1\nexpect trace analytics open_scene\nexpect trace analytics open_scene\n",
            "t.scenario:3: expected a trace line containing \"analytics open_scene\", got none among the" },
        { "wait 1\nexpect no trace first_loading_complete\n",
            "t.scenario:2: expected no trace line containing \"first_loading_complete\", got \"analytics "
            "first_loading_complete {}\"" },
        { "wait 1\nexpect file setting.data isSoundOn false\n",
            "t.scenario:2: expected setting.data isSoundOn = false, got true" },
        { "wait 1\nexpect file setting.data noSuchField 1\n", "got no field noSuchField" },
        { "frames 1\nexpect file bg.data currentBackground 0\n", "got no file bg.data" },
        { "frames 1\ntap FirstView/Start\n", "t.scenario:2: expected Start inside FirstView, got no such object" },
        { "frames 1\ntap FirstView/LoadingBar\n",
            "expected a button on FirstView/LoadingBar, got an object without one" },
        { "frames 1\ntap RatePopup/closeButton\n", "expected RatePopup up to tap closeButton, got view FirstView" },
    });
}

TEST_F(RunnerTest, TapsBackAndNativeCallbacksReachTheApp)
{
    // A native message takes effect in a later frame: right after OnNetworkLost there is no popup
    // yet, and one frame later there is. Back does not close this popup, which is still up half a
    // second later, and only OnNetworkAvailable hides it. The field of expect file may also be
    // written with a leading slash, as in /isSoundOn.
    const auto result = RunScenario(Options(), R"(wait 3
native OnNetworkLost
expect no popup
frames 1
expect popup LostInternetPopup
expect trace popup LostInternetPopup show
wait 0.5
expect trace popup LostInternetPopup order 3377
tap LostInternetPopup/settingButton
expect trace bridge OpenInternetSetting()
back
expect trace Has popupppppppp
wait 0.5
expect popup LostInternetPopup
native OnNetworkAvailable
wait 0.5
expect trace popup LostInternetPopup hidden
expect no popup
deeplink prankcall:open/referral/ABC:
expect trace bridge DeepLinkHandle(prankcall:open/referral/ABC:)
expect file setting.data /isSoundOn true
expect file analytic.data openCount 1
)");
    EXPECT_EQ(result.status, RunStatus::Passed) << result.err;
}

TEST_F(RunnerTest, ADeeplinkOptionLaunchesTheAppColdFromTheLinkAndARestartFromItsIcon)
{
    RunOptions options = Options();
    options.deeplink = "prankcall:open/referral/XYZ9";
    // The first launch printed both the cold start and the link. The two expect no trace lines
    // still hold at the end, because lines from before the match of "run launch 2" no longer
    // count.
    const auto result = RunScenario(std::move(options), R"(wait 1
expect trace Application Cold start from deeplink
expect trace url: prankcall:open/referral/XYZ9
expect trace bridge DeepLinkHandle(prankcall:open/referral/XYZ9)
restart
wait 1
expect trace run launch 2
expect no trace Cold start
expect no trace DeepLinkHandle
)");
    EXPECT_EQ(result.status, RunStatus::Passed) << result.err;

    // The counterpart without the option: if these lines appeared here too, the checks above would
    // prove nothing about it.
    const auto plain = RunScenario(Options(), "wait 1\nexpect no trace Cold start\nexpect no trace DeepLinkHandle\n");
    EXPECT_EQ(plain.status, RunStatus::Passed) << plain.err;
}

TEST_F(RunnerTest, ScriptedAnswersReachTheAppBeforeItStartsAndWhenTheirLineComes)
{
    // The first answer stands before the first wait, so the app already gets it while starting and
    // loads no ads. The answer for IsOnline comes between frames, with the app running, and must
    // not disturb the run.
    const auto result = RunScenario(Options(BridgeKind::Scripted), R"(answer AdMobCanRequestAds false
wait 3
expect trace AdMobCanRequestAds false
expect no trace LoadOpenAppAds
expect no trace LoadCollapsibleBanner
answer IsOnline false
expect trace screen FirstView hidden
)");
    EXPECT_EQ(result.status, RunStatus::Passed) << result.err;
}

TEST_F(RunnerTest, ARestartKeepsTheDataTheNotificationsAndTheClock)
{
    // openCount still reads 1 after two launches, the same as after one, so the relaunch does not
    // add to it.
    const auto result = RunScenario(Options(), R"(wait 2
restart
wait 2
expect trace run launch 2
expect trace Hahahha InitServices
expect file analytic.data openCount 1
)");
    ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
    EXPECT_EQ(result.launches, 2);
    // Scheduled once, by the first launch, and still there.
    const auto sent = host::LocalNotifications::Notifications();
    // An ASSERT, since front() on an empty list would be undefined. Reading the list after the run
    // shows that the restart did not clear what the first launch scheduled.
    ASSERT_EQ(sent.size(), 36U);
    EXPECT_EQ(sent.front().id, 1);
    EXPECT_EQ(host::LocalNotifications::GetNotificationStatus(1), host::NotificationStatus::Scheduled);
    // The clock ran on from 15:00 through both launches.
    const auto now = host::LocalClock::Now();
    // The two waits of 2 seconds add up to 4. The upper bound leaves less than a second for
    // additional frames, and a restart that set the clock back to 15:00:00 would end near 15:00:02
    // and fail here.
    EXPECT_GE(now, host::MakeLocalTime(2026, 3, 10, 15, 0, 4));
    EXPECT_LT(now, host::MakeLocalTime(2026, 3, 10, 15, 0, 5));
    const auto data = nlohmann::json::parse(std::ifstream(dataDir / "notification.dat"));
    // Strictly greater, so the last time moved on after the first was stored. Equal values would
    // mean that one moment was written to both.
    EXPECT_GT(data.at("lastTimePlay").get<int64_t>(), data.at("firstTimePlay").get<int64_t>());
}

TEST_F(RunnerTest, AClockAndASeedMakeARunReproducible)
{
    struct Case {
        const char* scenario; // empty: the main road
        prankcall::TraceFormat trace;
    };
    for (const Case c : { Case { "", prankcall::TraceFormat::Text }, Case { "", prankcall::TraceFormat::Json },
             Case { "clock +1.5\nwait 3\n", prankcall::TraceFormat::Text } }) {
        RunOptions options = Options();
        options.trace = c.trace;
        std::vector<std::string> outs;
        std::vector<std::vector<int>> draws;
        for (int run = 0; run < 2; ++run) {
            // Without this the second run would be a second launch, which prints other lines than
            // the first, and the outputs could not be equal.
            std::filesystem::remove_all(dataDir);
            const auto result = *c.scenario != '\0' ? RunScenario(options, c.scenario) : RunFile(options);
            ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
            outs.push_back(result.out);
            // Has to be taken inside the loop, since the next run brings its own random service.
            draws.push_back(AppDraws());
        }
        EXPECT_EQ(outs[0], outs[1]) << c.scenario;
        EXPECT_EQ(draws[0], draws[1]) << c.scenario;
        // The random service was seeded with the seed itself: it is built before the first frame.
        EXPECT_TRUE(ContinueTheSeed(draws[0], 7)) << c.scenario;
    }
    std::filesystem::remove_all(dataDir);
    // Ten hours on from 15:00 is the next day: the first notification moves a day on.
    const auto shifted = RunScenario(Options(), "clock +10\nwait 1\n");
    // 15:00 on 10 March plus 10 hours is 01:00 on 11 March. The first notification is set for
    // 21:00 on the day after the launch, so it falls on the 12th and not on the 11th.
    EXPECT_THAT(shifted.out, HasSubstr("notification send #1 on channel_day_1 at 2026-03-12 21:00:00"));
    RunOptions other = Options();
    other.seed = 8;
    std::filesystem::remove_all(dataDir);
    // After a single frame the app has drawn nothing yet, so the next line can compare with the
    // seed's first five draws directly.
    ASSERT_EQ(RunScenario(other, "frames 1\n").status, RunStatus::Passed);
    EXPECT_EQ(AppDraws(), DrawsOfSeed(8));
}

TEST_F(RunnerTest, WithoutAClockOrASeedTheRunTakesTheDevicesRealClocks)
{
    RunOptions options = Options();
    // Without a value the option counts as not given. An empty clock string or a seed of 0 would
    // still be a value.
    options.clock.reset();
    options.seed.reset();
    const auto wallBefore = std::chrono::system_clock::now();
    // Taken as unsigned 32-bit numbers, so that the loop at the end can walk past the point where
    // the count wraps.
    const auto ticksBefore = static_cast<uint32_t>(host::Device::TickCount());
    const auto result = RunScenario(options, "frames 1\n");
    const auto ticksAfter = static_cast<uint32_t>(host::Device::TickCount());
    const auto wallAfter = std::chrono::system_clock::now();
    ASSERT_EQ(result.status, RunStatus::Passed) << result.err;

    EXPECT_FALSE(host::LocalClock::IsFixed());
    const auto now = host::LocalClock::NowInstant();
    // The wall clock may be finer than host::Ticks. Rounding the lower bound down and the upper
    // bound up keeps a reading within the same tick from failing, and the second added above
    // leaves room for app time that runs slightly ahead.
    EXPECT_GE(now, std::chrono::floor<host::Ticks>(wallBefore));
    EXPECT_LE(now, std::chrono::ceil<host::Ticks>(wallAfter) + std::chrono::seconds(1));
    // The first launch time kept in the notification file is the real local time.
    const auto data = nlohmann::json::parse(std::ifstream(dataDir / "notification.dat"));
    // The file stores local time as ticks, so it has to go through the device's time zone before
    // it can be compared with the instants taken around the run.
    const auto firstPlay = host::LocalClock::Zone().ToInstant(host::FromTicks(data.at("firstTimePlay").get<int64_t>()));
    EXPECT_GE(firstPlay, std::chrono::floor<host::Ticks>(wallBefore) - std::chrono::seconds(1));
    EXPECT_LE(firstPlay, now);

    // The random service was seeded with a tick count read during the run.
    const auto draws = AppDraws();
    bool found = false;
    // Tries each tick count from before to after the run, both included. Comparing with != instead
    // of < keeps this right across the wrap: from 4294967295 to 1 it tries 4294967295, 0 and 1,
    // then stops at 2.
    for (uint32_t tick = ticksBefore; tick != ticksAfter + 1 && !found; ++tick) {
        // Comparing with a seed's first draws works because the run was one frame long and nothing
        // had drawn yet.
        found = DrawsOfSeed(static_cast<int32_t>(tick)) == draws;
    }
    EXPECT_TRUE(found) << "no tick count from " << ticksBefore << " to " << ticksAfter << " seeds the service";
}

TEST_F(RunnerTest, ClockLinesSetAndMoveTheDevicesClock)
{
    // Before the first frame the line sets the clock the start-up reads; later
    // lines move it while the app runs.
    const auto result = RunScenario(Options(), R"(clock 2026-06-01T10:00
wait 1
expect trace notification send #1 on channel_day_1 at 2026-06-02 21:00:00
clock 2026-07-04T08:30
frames 1
clock +26
)");
    ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
    const auto now = host::LocalClock::Now();
    // 08:30 on 4 July plus 26 hours is 10:30 on 5 July. The second allowed above it covers the one
    // frame that ran in between.
    EXPECT_GE(now, host::MakeLocalTime(2026, 7, 5, 10, 30, 0));
    EXPECT_LT(now, host::MakeLocalTime(2026, 7, 5, 10, 30, 1));
    const auto data = nlohmann::json::parse(std::ifstream(dataDir / "notification.dat"));
    // Exactly 10:00: the start-up stores the time before the clock has moved on, and the later
    // jumps to July leave the stored value alone.
    EXPECT_EQ(host::FromTicks(data.at("firstTimePlay").get<int64_t>()), host::MakeLocalTime(2026, 6, 1, 10, 0));
}

TEST_F(RunnerTest, TheScreenAndTheTimeZoneOptionsReachTheDevice)
{
    RunOptions options = Options();
    options.screenWidth = 720;
    options.screenHeight = 1280;
    options.timeZone = "Asia/Tokyo";
    const auto result = RunScenario(options, "wait 1\n");
    ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
    // Width over height: 720 / 1280 = 0.5625.
    EXPECT_FLOAT_EQ(prankcall::GameSingleton::Instance().ScreenRatio(), 0.5625F);
    EXPECT_EQ(host::LocalClock::Zone().Name(), "Asia/Tokyo");
    // --clock is the local time of that zone: 15:00 in Tokyo is 06:00 UTC.
    const auto now = host::LocalClock::NowInstant();
    // Rounding down to minutes drops the second the scenario waited, so about 06:00:01 compares
    // equal to 06:00.
    EXPECT_EQ(std::chrono::floor<std::chrono::minutes>(now),
        std::chrono::sys_days { std::chrono::year { 2026 } / 3 / 10 } + std::chrono::hours { 6 });
}

TEST_F(RunnerTest, AnswerPlaybackOffLeavesTheAdsEndsToTheNativeSide)
{
    struct Case {
        BridgeKind bridge;
        const char* text;
        bool atOnce;
    };
    // Switching playback off works before the app starts as well as in the middle of a run. Only
    // then does the ad wait for the native message; both bridges otherwise end it by themselves.
    for (const Case c :
        { Case { BridgeKind::Desktop, "wait 3\n", true }, Case { BridgeKind::Scripted, "wait 3\n", true },
            Case { BridgeKind::Scripted, "answer playback off\nwait 3\n", false },
            Case { BridgeKind::Scripted, "wait 3\nanswer playback off\n", false } }) {
        std::filesystem::remove_all(dataDir);
        const auto result = RunScenario(Options(c.bridge), c.text);
        ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
        auto ads = prankcall::ServiceLocator::Instance().Resolve<prankcall::AdsHelper>();
        int ended = 0;
        // The callback holds a reference to a local of this loop, so the frames that may call it
        // have to run before the iteration ends.
        ads->ShowInterAds(9999, [&ended] { ++ended; });
        // Two frames give the bridge time to end the ad on its own, so a count of 0 afterwards
        // means that it is really waiting.
        host::Engine::StepFrames(2);
        EXPECT_EQ(ended, c.atOnce ? 1 : 0) << c.text;
        // What a scenario's `native OnShowInterAds 9999` sends.
        host::Engine::PostNativeMessage(
            std::string(prankcall::ZelvoConstants::SDK_OBJECT_NAME), "OnShowInterAds", "9999");
        // A posted message is handled in the next frame, so the count can change only after this
        // step. Where the ad had already ended, the count stays at 1: a continuation that has run
        // is gone and the late message finds nothing to call.
        host::Engine::Step();
        EXPECT_EQ(ended, 1) << c.text << ": the continuation runs once";
    }
}

TEST_F(RunnerTest, TheJsonTraceHasOneObjectPerLine)
{
    RunOptions options = Options();
    options.trace = prankcall::TraceFormat::Json;
    const auto result = RunScenario(options, "wait 0.5\n");
    ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    std::size_t count = 0;
    bool sawEvent = false;
    bool sawSave = false;
    bool sawLog = false;
    while (std::getline(lines, line)) {
        // parse throws on anything but one complete JSON value, so an object spread over two
        // lines, or two objects on one line, fails the test.
        const auto json = nlohmann::json::parse(line);
        ASSERT_TRUE(json.contains("kind") && json.contains("text")) << line;
        // The order of the conditions matters: json is const, and [] with a key that is not there
        // is undefined on a const object. The event is therefore read only for a line whose kind
        // is analytics, and file and message below in the same way.
        if (json["kind"] == "analytics" && json["event"] == "open_scene") {
            EXPECT_EQ(json["params"], nlohmann::json({ { "name", "FirstView" } }));
            sawEvent = true;
        }
        if (json["kind"] == "save" && json["file"] == "setting.data") {
            EXPECT_EQ(json["json"]["isSoundOn"], true);
            sawSave = true;
        }
        if (json["kind"] == "log" && json["message"] == "Hahahha InitServices") {
            EXPECT_EQ(json["level"], "info");
            sawLog = true;
        }
        ++count;
    }
    // One line for each trace entry, which also means that a newline inside a text is escaped and
    // does not split its object.
    EXPECT_EQ(count, result.trace.size());
    // The checks above run only for lines that match, so without these flags a trace that lacked
    // such lines would pass unnoticed.
    EXPECT_TRUE(sawEvent && sawSave && sawLog);
}

TEST_F(RunnerTest, BadOptionsAreMalformed)
{
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing. Each
        // changes one option and leaves the others valid, so the message can only be about that
        // one.
        void (*change)(RunOptions&);
        const char* message;
    };
    // 30 February has the right form but is no date, so the clock is checked against the calendar
    // as well as the pattern.
    const Case cases[] = {
        { [](RunOptions& o) { o.clock = "2026-02-30T10:00"; }, "YYYY-MM-DDTHH:MM" },
        { [](RunOptions& o) { o.timeZone = "Mars/Olympus"; }, "Mars/Olympus" },
        { [](RunOptions& o) { o.screenWidth = 0; }, "the screen size must be positive" },
        { [](RunOptions& o) { o.scenario = "/no/such/file.scenario"; }, "cannot read scenario" },
    };
    for (const Case& c : cases) {
        RunOptions options = Options();
        c.change(options);
        const auto result = RunFile(options);
        EXPECT_EQ(result.status, RunStatus::Malformed) << c.message;
        EXPECT_THAT(result.err, HasSubstr(c.message));
    }
}

TEST_F(RunnerTest, AnUnreadableDataFolderIsAnError)
{
    // Only the parent is created, so that the name of the data folder itself is free for the file
    // written next.
    std::filesystem::create_directories(dataDir.parent_path());
    std::ofstream(dataDir) << "a file, not a folder";
    const auto result = RunScenario(Options(), "wait 1\n");
    // The scenario and the options are fine and the app cannot start, so this is Error and not
    // Malformed, which the other tests expect for input that is wrong in itself.
    EXPECT_EQ(result.status, RunStatus::Error);
    EXPECT_THAT(result.err, HasSubstr("cannot start the app"));
}

} // namespace
