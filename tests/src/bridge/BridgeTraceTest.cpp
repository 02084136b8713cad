#include "src/bridge/BridgeTrace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using prankcall::BridgeTrace;

TEST(BridgeTraceTest, ArgumentsAreWrittenByTheirKind)
{
    EXPECT_EQ(BridgeTrace::Format("IsOnline"), "IsOnline()");
    EXPECT_EQ(BridgeTrace::Format("ShowInterAds", 9999), "ShowInterAds(9999)");
    EXPECT_EQ(BridgeTrace::Format("SetDebugMode", true), "SetDebugMode(true)");
    EXPECT_EQ(BridgeTrace::Format("ShowAds", std::string("home")), "ShowAds(home)");
    EXPECT_EQ(BridgeTrace::Format("ShowAds", "literal"), "ShowAds(literal)");
    EXPECT_EQ(BridgeTrace::Format("ShowVideoAds", std::string("unlock"), -3), "ShowVideoAds(unlock, -3)");
}

} // namespace
