/*
 * Runs short scenario texts through RunScenario and checks the returned status, the error text and
 * what the run leaves in the host, such as the engine's clock or its camera list. A matched trace
 * line becomes the starting point of later trace searches, and several tests read that starting
 * point back out of a failure message. Tests that loop over RunScenario delete dataDir before each
 * run, so that saved data from one case cannot steer the next. The last test needs no run: it
 * builds a small object tree by hand and looks names up in it directly.
 */
#include "tests/app/AppTestSupport.h"

#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/media/WebCam.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

// The commands that wait for the trace, read labels and check objects, the
// cameras of the device, and the addressing of objects inside a screen.
namespace {

using app_test::RunScenario;
using prankcall::RunOptions;
using prankcall::RunStatus;
using testing::HasSubstr;

using RunnerCommandsTest = app_test::RunnerFixture;

TEST_F(RunnerCommandsTest, WaitUntilRunsTheAppUntilTheLineAndCountsAsATraceExpectation)
{
    // The first wait leaves the search just behind the "hidden" line, so the second line, which
    // asks that the same text not appear, holds. The third line then fails although analytics
    // open_scene is in the trace, because a wait moves the starting point just as an expect trace
    // does. Its trailing 1 is the time-out in seconds.
    const auto result = RunScenario(Options(), R"(wait until screen FirstView hidden
expect no trace screen FirstView hidden
wait until analytics open_scene 1
)");
    EXPECT_EQ(result.status, RunStatus::Failed);
    // The open_scene line came before the line the wait matched.
    EXPECT_THAT(result.err, HasSubstr("t.scenario:3: expected analytics open_scene within 1 s"));
    // It ran only as long as it had to: the loading screen hides within a few seconds.
    EXPECT_LT(host::Engine::Time(), 10.0);
}

TEST_F(RunnerCommandsTest, ATraceFailureNamesTheLineItSearchedAfter)
{
    // The messages tell which scenario line and command set the starting point, and quote the
    // trace line it matched. In the third row "InitServices" matches the line ending in 11111111;
    // "InitServices 1111" is part of that same line, yet it fails because the search has already
    // passed it. The "wait 1" in the fourth row gives the banner call time to appear after the
    // starting point.
    ExpectEachFails({
        { "frames 1\nexpect trace no such line\n",
            "t.scenario:2: expected a trace line containing \"no such line\", got none among the " },
        { "wait until screen FirstView hidden\nexpect trace analytics open_scene\n",
            " lines after the one line 1 (wait until) matched, \"screen FirstView hidden\"" },
        { "frames 1\nexpect trace InitServices\nexpect trace InitServices 1111\n",
            " lines after the one line 2 (expect trace) matched, \"log info: Hahahha InitServices 11111111\"" },
        { "wait until screen FirstView hidden\nwait 1\nexpect no trace Collapsible\n",
            "t.scenario:3: expected no trace line containing \"Collapsible\", got \"bridge LoadCollapsibleBanner()\" "
            "among "
            "the lines after the one line 1 (wait until) matched, \"screen FirstView hidden\"" },
        { "wait until screen FirstView hidden\nwait until analytics open_scene 1\n",
            "t.scenario:2: expected analytics open_scene within 1 s, in the lines after the one line 1 (wait until) "
            "matched, \"screen FirstView hidden\"" },
    });
    // The table above has already run the app on this folder. Clearing it lets the next run begin
    // as a first launch, and with no earlier match the message counts its lines from the launch
    // instead of from a matched line.
    std::filesystem::remove_all(dataDir);
    const auto first = RunScenario(Options(), "frames 1\nexpect trace no such line\n");
    EXPECT_THAT(first.err, HasSubstr(" lines since the launch (no 'expect trace' or 'wait until' matched before)"));
}

// An unquoted wait takes a trailing number as its time-out, so a text that itself ends in a number
// has to be quoted. After the closing quote there may be a space and one number, and nothing more
// except a comment.
TEST_F(RunnerCommandsTest, AQuotedWaitTextIsTakenWholeTrailingNumberAndQuotesToo)
{
    struct Case {
        const char* text;
        RunStatus status;
        const char* message;
    };
    // The extra "expect trace no such line" is there to fail: its message quotes the line the wait
    // stopped at, which is how a row can tell "frame rate 60" from "frame rate 30". The rows for
    // malformed text cover a missing closing quote, a word after the number, a number stuck to the
    // quote and an empty text.
    const Case cases[] = {
        // Unquoted, the 30 is the time-out: the first "frame rate" line ends the wait.
        { "wait until frame rate 30\nexpect trace no such line\n", RunStatus::Failed,
            "after the one line 1 (wait until) matched, \"frame rate 60\"" },
        { "wait until \"frame rate 30\"\nexpect trace no such line\n", RunStatus::Failed,
            "after the one line 1 (wait until) matched, \"frame rate 30\"" },
        { "wait until \"frame rate 30\" 20 # a comment\nexpect trace no such line\n", RunStatus::Failed,
            "after the one line 1 (wait until) matched, \"frame rate 30\"" },
        { "wait until \"frame rate 45\" 2\n", RunStatus::Failed, "t.scenario:1: expected frame rate 45 within 2 s" },
        { "wait until \"open_scene {\\\"name\\\":\\\"FirstView\\\"}\" 5\n", RunStatus::Passed, "" },
        { "wait until \"frame rate 30\n", RunStatus::Malformed,
            "t.scenario:1: wait until's quoted text needs its closing" },
        { "wait until \"frame rate\" 30 more\n", RunStatus::Malformed, "wait until takes \"TEXT\" [SECONDS]" },
        { "wait until \"frame rate\"30\n", RunStatus::Malformed, "wait until takes \"TEXT\" [SECONDS]" },
        { "wait until \"\" 5\n", RunStatus::Malformed, "t.scenario:1: wait until needs a text" },
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dataDir);
        const auto result = RunScenario(Options(), c.text);
        EXPECT_EQ(result.status, c.status) << c.text << result.err;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.text;
    }
}

TEST_F(RunnerCommandsTest, WaitUntilFailsAfterItsLimitOfAppTime)
{
    struct Case {
        const char* text;
        const char* message;
        double seconds;
    };
    // Without a number the limit is 60 seconds, and a fraction such as 2.5 is accepted and printed
    // back as written. The third row has both an escaped and a plain '#': the first stays in the
    // text, the second starts the comment, and the 1 between them is still read as the limit.
    const Case cases[] = {
        { "wait until no such line\n", "t.scenario:1: expected no such line within 60 s", 60 },
        { "wait until no such line 2.5\n", "t.scenario:1: expected no such line within 2.5 s", 2.5 },
        // '\#' is a '#' of the text, not a comment.
        { "wait until never\\#seen 1 # a comment\n", "t.scenario:1: expected never#seen within 1 s", 1 },
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dataDir);
        const auto result = RunScenario(Options(), c.text);
        EXPECT_EQ(result.status, RunStatus::Failed) << c.text;
        EXPECT_THAT(result.err, HasSubstr(c.message)) << c.text;
        // The clock has to start anew with each run for this to hold: the first case ends at 60 or
        // later, and the second must then end between 2.5 and 2.6. The 0.1 leaves room for the
        // frame in which the limit is passed.
        EXPECT_GE(host::Engine::Time(), c.seconds) << c.text;
        EXPECT_LT(host::Engine::Time(), c.seconds + 0.1) << c.text;
    }
}

TEST_F(RunnerCommandsTest, LabelsAndObjectsAreReadOnTheScreenThatCarriesThem)
{
    // Two frames are few enough that loading still shows 0%. The label is found both directly
    // under the screen's name and by the longer path through LoadingBar, so a path may skip
    // levels. The last line shows that a hidden screen can still be searched, with its objects
    // counted as inactive.
    const auto passed = RunScenario(Options(), R"(frames 2
expect active FirstView/LoadingBar
expect text FirstView/LoadingText Loading 0%
expect text FirstView/LoadingBar/LoadingText Loading 0%
wait until screen FirstView hidden
expect inactive FirstView/LoadingBar
)");
    EXPECT_EQ(passed.status, RunStatus::Passed) << passed.err;

    // The messages keep the causes apart: a screen that is not up, a child that the screen does
    // not hold, an object without a label, and a label with another text. A change that merges
    // them would leave a scenario's author guessing which part of the address is wrong.
    ExpectEachFails({
        { "frames 2\nexpect text FirstView/LoadingText Loading 50%\n",
            "t.scenario:2: expected FirstView/LoadingText to show \"Loading 50%\", got \"Loading 0%\"" },
        { "frames 2\nexpect text FirstView/LoadingBar Loading\n",
            "expected a text label on FirstView/LoadingBar, got an object without one" },
        { "frames 2\nexpect inactive FirstView/LoadingBar\n", "expected FirstView/LoadingBar inactive, got it active" },
        { "wait until screen FirstView hidden\nexpect active FirstView/LoadingBar\n",
            "expected FirstView/LoadingBar active, got it inactive" },
        { "frames 2\nexpect active FirstView/NoSuchChild\n",
            "expected NoSuchChild inside FirstView, got no such object" },
        { "frames 2\nexpect active NoSuchView/LoadingBar\n", "expected NoSuchView up to find LoadingBar" },
    });
}

TEST_F(RunnerCommandsTest, MalformedWaitsAndExpectationsStopBeforeAnythingRuns)
{
    ExpectEachMalformed({
        { "wait until\n", "t.scenario:1: wait until needs a text" },
        { "wait until screen 0\n", "wait until needs a positive number of seconds, not '0'" },
        { "expect text FirstView\n", "expect text needs NAME/CHILD TEXT" },
        { "expect text FirstView/LoadingText\n", "expect text needs NAME/CHILD TEXT" },
        { "expect active FirstView/LoadingBar more\n", "expect active needs exactly one NAME/CHILD" },
        { "expect inactive /LoadingBar\n", "expect inactive needs exactly one NAME/CHILD" },
        { "frames 1\nwiat 3\n", "t.scenario:2: unknown command 'wiat'; the commands, nearest first: wait, tap, " },
        { "expect scren SelectModeView\n", "unknown expectation 'scren'; the expectations, nearest first: screen, " },
        { "wait 1\nnative OnNetworkLots\n",
            "t.scenario:2: native needs a callback the receiver takes, not 'OnNetworkLots'; the callbacks, nearest "
            "first: OnNetworkLost, " },
    });
}

TEST_F(RunnerCommandsTest, ADeepLinkOptionNeedsAScheme)
{
    struct Case {
        const char* url;
        RunStatus status;
    };
    // The refused rows have, in order, no colon, nothing before the colon, a digit as the first
    // character and a space in the scheme. The fifth row shows that digits, '-', '+' and '.' are
    // fine after a leading letter.
    const Case cases[] = {
        { "notaurl", RunStatus::Malformed },
        { "://open", RunStatus::Malformed },
        { "1x:open", RunStatus::Malformed },
        { "x y:open", RunStatus::Malformed },
        { "prank-call+v1.2:open", RunStatus::Passed },
        { "https://example.com/?ref=1", RunStatus::Passed },
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dataDir);
        RunOptions options = Options();
        options.deeplink = c.url;
        const auto result = RunScenario(options, "frames 1\n");
        EXPECT_EQ(result.status, c.status) << c.url << "\n" << result.err;
        if (c.status == RunStatus::Malformed) {
            EXPECT_THAT(result.err, HasSubstr("--deeplink needs a URL with a scheme")) << c.url;
            // Zero launches proves that the option was refused before the app was started, not
            // after a first frame.
            EXPECT_EQ(result.launches, 0) << c.url;
        }
    }
}

TEST_F(RunnerCommandsTest, TheCameraOptionGivesTheDeviceItsCameras)
{
    struct Case {
        prankcall::CameraSet camera;
        std::vector<std::pair<std::string, bool>> devices;
    };
    // Each pair is a device name and whether it faces the front. The comparison is between
    // vectors, so the order counts too: the back camera comes before the front one.
    const Case cases[] = {
        { prankcall::CameraSet::Front, { { "Back Camera", false }, { "Front Camera", true } } },
        { prankcall::CameraSet::Back, { { "Back Camera", false } } },
        { prankcall::CameraSet::None, {} },
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dataDir);
        RunOptions options = Options();
        options.camera = c.camera;
        // A restart is a new process on the same device: the cameras stay.
        const auto result = RunScenario(options, "frames 1\nrestart\nframes 1\n");
        // A failed run would leave a device list that says nothing about the option, so the test
        // stops here instead of comparing it.
        ASSERT_EQ(result.status, RunStatus::Passed) << result.err;
        std::vector<std::pair<std::string, bool>> devices;
        for (const auto& device : host::CameraDevices::Devices()) {
            devices.emplace_back(device.name, device.isFrontFacing);
        }
        EXPECT_EQ(devices, c.devices);
    }
}

TEST_F(RunnerCommandsTest, ANameThatSeveralObjectsCarryNamesTheActiveOne)
{
    // Both "confirm" objects lie two levels below the popup, under different parents. The checks
    // that follow build on each other: each SetActive call stays in force for the lookups after
    // it.
    auto& popup = host::GameObject::Create("popup");
    auto& portrait = host::GameObject::Create("portrait", &popup);
    auto& landscape = host::GameObject::Create("landscape", &popup);
    auto& first = host::GameObject::Create("confirm", &portrait);
    auto& second = host::GameObject::Create("confirm", &landscape);

    EXPECT_EQ(prankcall::FindScenarioObject(popup, "confirm"), &first) << "both active: the first";
    // The parent is switched off, not "confirm" itself. The lookup must therefore take the
    // ancestors into account; looking at the object's own flag alone would still give the first
    // one.
    portrait.SetActive(false);
    EXPECT_EQ(prankcall::FindScenarioObject(popup, "confirm"), &second);
    landscape.SetActive(false);
    EXPECT_EQ(prankcall::FindScenarioObject(popup, "confirm"), &first) << "none active: the first";
    // Both halves are inactive by now, and the bare name falls back to the first object. The path
    // still reaches the second, so naming a parent is the way to address an object whatever is
    // active. A name that nothing carries gives a null pointer.
    EXPECT_EQ(prankcall::FindScenarioObject(popup, "landscape/confirm"), &second) << "a path names its object";
    EXPECT_EQ(prankcall::FindScenarioObject(popup, "cancel"), nullptr);
}

} // namespace
