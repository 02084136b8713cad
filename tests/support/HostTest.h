#pragma once

#include "host/engine/Log.h"
#include "host/engine/ProcessState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
};

} // namespace testing_support
