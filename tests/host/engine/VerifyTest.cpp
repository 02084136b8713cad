#include "host/engine/Verify.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VerifyDeathTest : public ::testing::Test {
protected:
    // Forks and runs the test body again in the child, so that a parent with
    // threads (the hub's worker, a JVM) cannot deadlock the child.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(VerifyDeathTest, ABrokenInvariantPrintsWhereAndAborts)
{
    const std::string name = "Loading";
    EXPECT_DEATH(HOST_VERIFY(name.empty(), "object not found in its owner: " + name),
        "VerifyTest\\.cpp:[0-9]+: in .*TestBody.*: host invariant broken: object not found in its owner: Loading "
        "\\(name\\.empty\\(\\)\\)");
}

TEST_F(VerifyDeathTest, AHoldingInvariantGoesOnWithoutMakingItsMessage)
{
    int made = 0;
    const auto message = [&made] {
        ++made;
        return std::string("never");
    };
    HOST_VERIFY(made == 0, message());
    EXPECT_EQ(made, 0);
}

} // namespace
