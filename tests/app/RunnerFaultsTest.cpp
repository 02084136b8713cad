#include "tests/app/AppTestSupport.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using app_test::RunScenario;
using prankcall::RunOptions;
using prankcall::RunStatus;
using testing::HasSubstr;

class RunnerFaultsTest : public app_test::DataFolderTest {
protected:
    RunOptions Options() const
    {
        RunOptions options;
        options.dataDir = dataDir;
        options.clock = "2026-03-10T15:00";
        options.seed = 1;
        return options;
    }

    static std::vector<std::string> Lines(const app_test::RunResult& run)
    {
        std::vector<std::string> lines;
        for (const auto& entry : run.trace) {
            lines.push_back(entry.kind + " " + entry.text);
        }
        return lines;
    }
};

TEST_F(RunnerFaultsTest, EverySaveThatFailsIsReportedAlsoAtARestartAndAtTheEndOfTheRun)
{
    // A folder with a file in it in place of a save file: every rename over it fails.
    for (const char* name : { "analytic.data", "setting.data" }) {
        std::filesystem::create_directories(dataDir / name);
        std::ofstream(dataDir / name / "inside") << "x";
    }

    // Each launch ends in the frame of a save, so that the last write is
    // still under way when the restart and the end come.
    const auto run
        = RunScenario(Options(), "wait until save analytic.data\nrestart\nwait 2\nwait until save analytic.data\n");

    ASSERT_EQ(run.status, RunStatus::Passed) << run.err;
    const auto lines = Lines(run);
    const auto restart = std::find(lines.begin(), lines.end(), "run restart");
    ASSERT_NE(restart, lines.end());
    // Each save of the file is followed by its warning before the next save
    // of it, before the restart for the saves of the first launch, and
    // before the end for the last ones.
    for (const char* name : { "analytic.data", "setting.data" }) {
        SCOPED_TRACE(name);
        const std::string save = std::string("save ") + name + " ";
        const std::string warning = std::string("log warning: Save file \"") + name + "\"";
        int saves = 0;
        int warnings = 0;
        int savesBeforeRestart = 0;
        int warningsBeforeRestart = 0;
        for (auto at = lines.begin(); at != lines.end(); ++at) {
            const bool before = at < restart;
            if (at->starts_with(save)) {
                EXPECT_EQ(saves, warnings) << "a save before the warning of the previous one: " << *at;
                ++saves;
                savesBeforeRestart += before ? 1 : 0;
            } else if (at->starts_with(warning)) {
                EXPECT_THAT(*at, HasSubstr("was not written"));
                ++warnings;
                warningsBeforeRestart += before ? 1 : 0;
            }
        }
        EXPECT_GE(savesBeforeRestart, 1);
        EXPECT_GT(saves, savesBeforeRestart);
        EXPECT_EQ(warningsBeforeRestart, savesBeforeRestart);
        EXPECT_EQ(warnings, saves);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "setting.data"));
}

} // namespace
