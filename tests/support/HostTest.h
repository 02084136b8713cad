#pragma once

#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace testing_support {

// Every test starts and ends on a fresh process state: host objects, logs,
// registries and switches are all reset.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override { host::ProcessState::ResetAll(); }
    void TearDown() override { host::ProcessState::ResetAll(); }

    static std::vector<std::string> LogTexts(host::LogLevel level)
    {
        std::vector<std::string> texts;
        for (const auto& line : host::Log::Lines()) {
            if (line.level == level) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }

    // A folder under the temporary one for the running test alone, named
    // after the test and the process so that suites run in parallel never
    // share one; it is not made.
    static std::filesystem::path OwnFolder(std::string_view prefix)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "prankcall-" + std::string(prefix) + info->test_suite_name() + "-" + info->name() + "-"
            + std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '-');
        return std::filesystem::temp_directory_path() / name;
    }
};

} // namespace testing_support
