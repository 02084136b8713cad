/*
 * Checks how a referral code is read out of a deep link and which log lines that leaves. Each link
 * goes through ReadReferralCode, and both its result and the full log are compared, so an extra,
 * absent or reordered line fails as much as a wrong code. The table keeps a link without the
 * referral word apart from one whose code is empty.
 */
#include "src/bridge/ReferralLink.h"

#include "tests/src/bridge/BridgeTestSupport.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using prankcall::ReadReferralCode;
using testing::ElementsAre;
using testing::IsEmpty;

class ReferralLinkTest : public testing_support::HostTest { };

TEST_F(ReferralLinkTest, AReferralLinkGivesItsCodeAfterLoggingEveryPiece)
{
    EXPECT_EQ(ReadReferralCode("app://open/referral/AB12"), "AB12");
    EXPECT_THAT(bridge_test::LogTexts(),
        ElementsAre("DeepLinkHandle: splitUrl[1]: //open/referral/AB12",
            "DeepLinkHandle: ", "DeepLinkHandle: ", "DeepLinkHandle: open", "DeepLinkHandle: referral",
            "DeepLinkHandle: AB12", "DeepLinkHandle --> referral --> refCode: AB12"));
}

struct LinkCase {
    const char* url;
    std::optional<std::string> code;
    std::optional<std::string> second; // the text after the first ':', when there is one
    // The slash-separated parts of second, in log order. Empty parts count: "//open/referral"
    // gives "", "", "open", "referral".
    std::vector<std::string> pieces;
};

TEST_F(ReferralLinkTest, OnlyTheTextBetweenTheFirstTwoColonsIsReadForAReferral)
{
    const LinkCase cases[] = {
        { "app://open/referral", std::nullopt, "//open/referral", { "", "", "open", "referral" } },
        { "app://host:8080/referral/AB12", std::nullopt, "//host", { "", "", "host" } },
        { "app://open/referral/", "", "//open/referral/", { "", "", "open", "referral", "" } },
        { "app:referral/CODE-9:rest", "CODE-9", "referral/CODE-9", { "referral", "CODE-9" } },
        { "app://open/Referral/AB12", std::nullopt, "//open/Referral/AB12", { "", "", "open", "Referral", "AB12" } },
        { "app:", std::nullopt, "", { "" } },
        { "app:noslash", std::nullopt, "noslash", { "noslash" } },
        { "no colon at all", std::nullopt, std::nullopt, {} },
        { "", std::nullopt, std::nullopt, {} },
        { "::referral/x", std::nullopt, "", { "" } },
    };
    for (const auto& row : cases) {
        // The rows share one log, so it is emptied before each call.
        host::Log::Clear();

        EXPECT_EQ(ReadReferralCode(row.url), row.code) << row.url;

        const auto log = bridge_test::LogTexts();
        if (!row.second) {
            EXPECT_THAT(log, IsEmpty()) << row.url;
            continue;
        }
        std::vector<std::string> expected { "DeepLinkHandle: splitUrl[1]: " + *row.second };
        for (const auto& piece : row.pieces) {
            expected.push_back("DeepLinkHandle: " + piece);
        }
        if (row.code) {
            expected.push_back("DeepLinkHandle --> referral --> refCode: " + *row.code);
        }
        EXPECT_EQ(log, expected) << row.url;
    }
}

} // namespace
