#pragma once

#include "app/App.h"
#include "app/Runner.h"
#include "app/TraceRecorder.h"
#include "host/engine/Trace.h"
#include "host/messaging/IMessageHub.h"
#include "host/savefile/SaveFile.h"
#include "src/core/ServiceLocator.h"
#include "tests/support/DataFolderTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace app_test {

// Trace entries as "KIND TEXT" lines, of one kind or of every kind.
inline std::vector<std::string> TraceLines(const std::vector<host::TraceEntry>& entries, std::string_view kind = {})
{
    std::vector<std::string> lines;
    for (const auto& entry : entries) {
        if (kind.empty() || entry.kind == kind) {
            lines.push_back(entry.kind + " " + entry.text);
        }
    }
    return lines;
}

// Whether the "KIND TEXT" line of one of the entries holds the text.
inline bool TraceHas(const std::vector<host::TraceEntry>& entries, std::string_view text)
{
    return std::any_of(entries.begin(), entries.end(), [text](const host::TraceEntry& entry) {
        return (entry.kind + " " + entry.text).find(text) != std::string::npos;
    });
}

using testing_support::DataFolderTest;

// The app booted in-process as the runner boots it, without a scenario; the
// trace holds the host log, as the runner's does.
class AppTest : public DataFolderTest {
protected:
    void TearDown() override
    {
        // Detached first, so that nothing logged during the teardown lands in the recorder.
        recorder.Detach();
        DataFolderTest::TearDown();
    }

    void Boot(prankcall::StartupServices::BridgeFactory factory)
    {
        // Detaching and clearing first lets a test boot twice: the second trace starts empty and
        // the recorder is attached only once.
        recorder.Detach();
        recorder.Clear();
        recorder.Attach();
        host::SaveFile::SetDataFolder(dataDir);
        prankcall::InstallApp(prankcall::AppSetup { prankcall::DefaultAssetsDir(), std::move(factory) });
        prankcall::LaunchApp();
    }

    std::vector<std::string> TraceLines(std::string_view kind = {}) const
    {
        return app_test::TraceLines(recorder.Entries(), kind);
    }

    static std::ptrdiff_t IndexOf(const std::vector<std::string>& lines, std::string_view text)
    {
        const auto found = std::find_if(lines.begin(), lines.end(),
            [text](const std::string& line) { return line.find(text) != std::string::npos; });
        // -1 means no match and is smaller than any real index, so a test that compares two
        // positions for order has to rule it out first.
        return found == lines.end() ? -1 : found - lines.begin();
    }

    prankcall::TraceRecorder recorder;
};

// A run of the runner in-process, with what it printed.
struct RunResult {
    prankcall::RunStatus status;
    std::string out;
    std::string err;
    std::vector<host::TraceEntry> trace;
    int launches = 0;

    bool TraceHas(std::string_view text) const { return app_test::TraceHas(trace, text); }
    std::vector<std::string> TraceLines(std::string_view kind = {}) const { return app_test::TraceLines(trace, kind); }
};

inline RunResult RunScenario(
    prankcall::RunOptions options, const std::string& text, const std::string& name = "t.scenario")
{
    std::ostringstream out;
    std::ostringstream err;
    // Shared with the observer, which moves into the runner along with the options.
    auto trace = std::make_shared<std::vector<host::TraceEntry>>();
    options.traceObserver = [trace](const host::TraceEntry& entry) { trace->push_back(entry); };
    prankcall::Runner runner(std::move(options), out, err);
    prankcall::RunStatus status;
    try {
        status = runner.Run(prankcall::Scenario::Parse(text, name));
    } catch (const prankcall::ScenarioSyntaxError& error) {
        // Text that does not parse gives a Malformed result with the parser's message in err, not
        // an exception in the test.
        err << error.what();
        status = prankcall::RunStatus::Malformed;
    }
    return RunResult { status, out.str(), err.str(), *trace, runner.Launches() };
}

inline RunResult RunFile(prankcall::RunOptions options)
{
    std::ostringstream out;
    std::ostringstream err;
    auto trace = std::make_shared<std::vector<host::TraceEntry>>();
    options.traceObserver = [trace](const host::TraceEntry& entry) { trace->push_back(entry); };
    prankcall::Runner runner(std::move(options), out, err);
    // Run gets no scenario here, so the options have to say what to run; unlike in RunScenario, an
    // exception from it reaches the test.
    const prankcall::RunStatus status = runner.Run();
    return RunResult { status, out.str(), err.str(), *trace, runner.Launches() };
}

// Runs of the runner on the test's own data folder, at a fixed clock and seed.
class RunnerFixture : public DataFolderTest {
protected:
    prankcall::RunOptions Options(int32_t seed = 7) const
    {
        prankcall::RunOptions options;
        options.dataDir = dataDir;
        options.clock = "2026-03-10T15:00";
        options.seed = seed;
        return options;
    }

    // A scenario's text and a part of the message its run must end with.
    struct EndCase {
        const char* text;
        const char* message;
    };

    // Each text, run on a fresh data folder, fails with its message.
    void ExpectEachFails(std::initializer_list<EndCase> cases) const
    {
        for (const EndCase& c : cases) {
            std::filesystem::remove_all(dataDir);
            const auto result = RunScenario(Options(), c.text);
            EXPECT_EQ(result.status, prankcall::RunStatus::Failed) << c.text;
            EXPECT_THAT(result.err, testing::HasSubstr(c.message)) << c.text;
        }
    }

    // Each text is malformed, with its message, before the app launches.
    void ExpectEachMalformed(std::initializer_list<EndCase> cases) const
    {
        for (const EndCase& c : cases) {
            const auto result = RunScenario(Options(), c.text);
            EXPECT_EQ(result.status, prankcall::RunStatus::Malformed) << c.text;
            EXPECT_THAT(result.err, testing::HasSubstr(c.message)) << c.text;
            EXPECT_EQ(result.launches, 0) << c.text;
        }
    }
};

} // namespace app_test
