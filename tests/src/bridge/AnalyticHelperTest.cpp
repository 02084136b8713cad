/*
 * Sends AnalyticHelper events through a desktop bridge and checks the event name and JSON text
 * that reach the host trace. The fixture builds a GameSingleton root whose EditorBridge is wrapped
 * by Traced, so one event leaves both an "analytics" entry and a "bridge" entry. The tests share
 * that root with the process-wide trace and log, which are cleared before the output to be
 * compared is produced.
 */
#include "src/bridge/AnalyticHelper.h"

#include "src/bridge/EditorBridge.h"
#include "src/bridge/TracingBridge.h"
#include "src/core/GameSingleton.h"
#include "tests/src/bridge/BridgeTestSupport.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using prankcall::AnalyticHelper;
using prankcall::GameSingleton;
using testing::ElementsAre;
using testing::IsEmpty;

// The root object with the desktop bridge, which records every LogEvent on the trace.
class AnalyticHelperTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Registered before the Instance() call below, so that the root built there gets this
        // bridge.
        GameSingleton::SetServiceSetup([](GameSingleton& root) {
            root.nativeBridge = prankcall::Traced(std::make_unique<prankcall::EditorBridge>());
        });
        GameSingleton::Instance();
        // Drops whatever building the root recorded, so a test starts from an empty trace.
        host::Trace::Clear();
    }

    // Constructed before SetUp runs, so it cannot hold the bridge installed there and must find it
    // through the root when an event is sent.
    AnalyticHelper analytics;
};

struct EventCase {
    const char* what;
    std::function<void(AnalyticHelper&)> send;
    const char* name;
    const char* json;
};

TEST_F(AnalyticHelperTest, EachEventGoesThroughTheRootBridgeWithItsNameAndParameters)
{
    const EventCase cases[] = {
        { "OpenViewEvent", [](AnalyticHelper& a) { a.OpenViewEvent("FirstView"); }, "open_scene",
            R"({"name":"FirstView"})" },
        { "FirstOpenEvent", [](AnalyticHelper& a) { a.FirstOpenEvent(); }, "first_loading_complete", "{}" },
        { "UnlockGunEvent", [](AnalyticHelper& a) { a.UnlockGunEvent("12"); }, "unlock_gun", R"({"name":"12"})" },
        { "UseGunEvent", [](AnalyticHelper& a) { a.UseGunEvent("3"); }, "use_gun", R"({"name":"3"})" },
        { "ReloadGunEvent", [](AnalyticHelper& a) { a.ReloadGunEvent("4"); }, "reload_gun", R"({"name":"4"})" },
        { "RateGameEvent", [](AnalyticHelper& a) { a.RateGameEvent(5); }, "rate_game", R"({"star":"5"})" },
        { "CountCallEvent", [](AnalyticHelper& a) { a.CountCallEvent(17); }, "count_call", R"({"count_call":"17"})" },
        { "CountCallingCharacterEvent", [](AnalyticHelper& a) { a.CountCallingCharacterEvent(5, 2); }, "count_call_5",
            R"({"count_call":"2"})" },
        { "CountMessageEvent", [](AnalyticHelper& a) { a.CountMessageEvent(-3); }, "count_message",
            R"({"count_message":"-3"})" },
        { "CountMessageCharacterEvent", [](AnalyticHelper& a) { a.CountMessageCharacterEvent(31, 0); },
            "count_message_31", R"({"count_message":"0"})" },
        { "CompletedLevel", [](AnalyticHelper& a) { a.CompletedLevel(20); }, "completed_level_20",
            R"({"completed_level":"20"})" },
        { "OpenViewEvent with a quote", [](AnalyticHelper& a) { a.OpenViewEvent("Say \"hi\"/\u00e9"); }, "open_scene",
            R"({"name":"Say \"hi\"/\u00e9"})" },
    };
    for (const auto& row : cases) {
        host::Trace::Clear();

        row.send(analytics);

        const std::string name = row.name;
        const std::string json = row.json;
        EXPECT_THAT(bridge_test::TraceTexts("analytics"), ElementsAre(name + " " + json)) << row.what;
        EXPECT_THAT(bridge_test::TraceTexts("bridge"), ElementsAre("LogEvent(" + name + ", " + json + ")")) << row.what;
    }
}

TEST_F(AnalyticHelperTest, FirstOpenWritesItsDebugLineBeforeSending)
{
    host::Log::Clear();

    analytics.FirstOpenEvent();

    EXPECT_THAT(bridge_test::LogTexts(),
        ElementsAre("FirstOpenEvent ===========>>>>>>>>>>>>>>", "Log eventfirst_loading_complete\nData:{}"));
}

TEST_F(AnalyticHelperTest, CompletedLevelSendsOnlyForOneToTwenty)
{
    // Both edges of the range with their neighbours, plus the int extremes: 0 and 21 send nothing,
    // 1 and 20 still send.
    const int levels[] = { INT_MIN, -1, 0, 1, 2, 19, 20, 21, 100, INT_MAX };
    std::vector<std::string> sent;
    for (const int level : levels) {
        host::Trace::Clear();
        analytics.CompletedLevel(level);
        const auto events = bridge_test::TraceTexts("analytics");
        // A level may send one event at most; a second one would otherwise be dropped by reading
        // events[0].
        ASSERT_LE(events.size(), 1U);
        if (!events.empty()) {
            sent.push_back(events[0]);
        }
    }
    EXPECT_THAT(sent,
        ElementsAre(R"(completed_level_1 {"completed_level":"1"})", R"(completed_level_2 {"completed_level":"2"})",
            R"(completed_level_19 {"completed_level":"19"})", R"(completed_level_20 {"completed_level":"20"})"));
}

TEST_F(AnalyticHelperTest, ARootObjectWithoutABridgeIsAnErrorNotACrash)
{
    // The root stays alive and only its bridge goes, so the throw comes from the lookup made
    // during the call.
    GameSingleton::Instance().nativeBridge.reset();

    EXPECT_THROW(analytics.OpenViewEvent("FirstView"), std::logic_error);
    EXPECT_THAT(bridge_test::TraceTexts("analytics"), IsEmpty());
}

} // namespace
