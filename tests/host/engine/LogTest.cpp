/*
 * Checks that a log told to keep no lines still passes them to its listeners, and that a process
 * reset makes it keep lines again.
 */
#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

class LogTest : public testing_support::HostTest { };

TEST_F(LogTest, ALogThatKeepsNoLinesStillHandsThemToItsListenersUntilAReset)
{
    host::Log::Info("kept");
    std::vector<std::string> heard;
    const int listener = host::Log::AddListener([&heard](const host::LogLine& line) { heard.push_back(line.text); });
    // This also drops what was kept before: Lines is empty below although "kept" was logged first.
    host::Log::KeepLines(false);
    host::Log::Warning("heard only");
    host::Log::RemoveListener(listener);

    EXPECT_TRUE(host::Log::Lines().empty());
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 0U);
    EXPECT_THAT(heard, testing::ElementsAre("heard only"));

    host::ProcessState::ResetAll();
    host::Log::Info("kept again");
    EXPECT_TRUE(host::Log::Contains("kept again"));
}

} // namespace
