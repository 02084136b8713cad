/*
 * Checks how DisplayTime formats seconds into a label, including labels with a term and a missing
 * label.
 */
#include "src/core/Utilities.h"

#include "host/engine/GameObject.h"
#include "host/ui/Text.h"
#include "tests/support/HostTest.h"

#include <cmath>
#include <string>

namespace {

using prankcall::Utilities;

class UtilitiesTest : public testing_support::HostTest {
protected:
    host::Text& Label() { return host::GameObject::Create("Timer").AddComponent<host::Text>(); }
};

TEST_F(UtilitiesTest, DisplayTimeWritesHoursMinutesAndSeconds)
{
    struct Case {
        float seconds;
        const char* expected;
    };
    // 3725.9 is one hour, two minutes and 5.9 seconds, and the fraction is dropped, not rounded.
    // Hours may grow past two digits. Negative values and NaN give the short 00:00, but negative
    // zero compares equal to zero and keeps the full form.
    const Case cases[] = {
        { 3725.9F, "01:02:05" },
        { 59.99F, "00:00:59" },
        { 360000.0F, "100:00:00" },
        { 0.0F, "00:00:00" },
        { 60.0F, "00:01:00" },
        { 3599.5F, "00:59:59" },
        { 3600.0F, "01:00:00" },
        { -0.0F, "00:00:00" },
        { -1.0F, "00:00" },
        { -0.001F, "00:00" },
        { std::nanf(""), "00:00" },
    };
    host::Text& label = Label();
    for (const auto& c : cases) {
        // Resetting the text stops a case from passing on what the previous one left behind.
        label.SetText("before");
        Utilities::DisplayTime(&label, c.seconds);
        EXPECT_EQ(label.GetText(), c.expected) << c.seconds;
    }
}

TEST_F(UtilitiesTest, DisplayTimeOnALabelWithATermShowsTheTimeFromThenOn)
{
    host::Text& label = Label();
    label.SetTerm("key_loading");
    Utilities::DisplayTime(&label, 61.0F);
    EXPECT_EQ(label.GetText(), "00:01:01");
    // The term has to be cleared along with the write, leaving the label with plain text.
    EXPECT_TRUE(label.Term().empty());
}

TEST_F(UtilitiesTest, DisplayTimeWithoutALabelDoesNothing)
{
    EXPECT_NO_THROW(Utilities::DisplayTime(nullptr, 12.0F));
    EXPECT_TRUE(host::Log::Lines().empty());
}

} // namespace
