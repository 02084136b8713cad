/*
 * Checks the text that BridgeTrace::Format makes from an operation name and its arguments, joined
 * by a comma and a space inside parentheses.
 */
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
    // A string literal converts more readily to bool than to std::string, so it needs its own
    // check that it does not come out as "true".
    EXPECT_EQ(BridgeTrace::Format("ShowAds", "literal"), "ShowAds(literal)");
    EXPECT_EQ(BridgeTrace::Format("ShowVideoAds", std::string("unlock"), -3), "ShowVideoAds(unlock, -3)");
}

TEST(BridgeTraceTest, AccessTokensAreWrittenAsTheirLength)
{
    // Only the first argument is replaced by its length, here 12 characters; the one after it is
    // written in full.
    EXPECT_EQ(BridgeTrace::Format("GetUserInfo", std::string("secret-token")), "GetUserInfo(length: 12)");
    EXPECT_EQ(BridgeTrace::Format("RefCheckIn", std::string("secret-token"), std::string("AB12")),
        "RefCheckIn(length: 12, AB12)");
    EXPECT_EQ(BridgeTrace::Format("JoinCampaign", std::string()), "JoinCampaign(length: 0)");
    // Other operations' texts stand as they are.
    EXPECT_EQ(BridgeTrace::Format("DeepLinkHandle", std::string("secret-token")), "DeepLinkHandle(secret-token)");
}

} // namespace
