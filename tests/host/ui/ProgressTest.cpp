/*
 * Checks a progress bar that moves its displayed value toward a target over a fixed duration,
 * along with the fill rectangle and text that follow it. Setting a value changes the target at
 * once, while the displayed value moves as frames are stepped. The fixture's rate and duration
 * make one animation nine frames long, which is the basis of the expected numbers.
 */
#include "host/engine/Engine.h"
#include "host/engine/GameObject.h"
#include "host/ui/ProgressBar.h"
#include "host/ui/ProgressText.h"
#include "host/ui/Text.h"
#include "tests/support/HostTest.h"

#include <gmock/gmock.h>

namespace {

using host::Engine;
using host::GameObject;
using host::ProgressBar;

class ProgressTest : public testing_support::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        host::Application::SetTargetFrameRate(30);
        auto& object = GameObject::Create("Bar");
        bar = &object.AddComponent<ProgressBar>();
        bar->animationDuration = 0.3; // nine frames at 30 per second
        fill = &GameObject::Create("Fill", &object);
        bar->fill = host::Ref<GameObject>(*fill);
    }

    ProgressBar* bar = nullptr;
    GameObject* fill = nullptr;
};

TEST_F(ProgressTest, TheDisplayedValueMovesLinearlyToTheTarget)
{
    bar->SetValue(0.9F);
    EXPECT_FLOAT_EQ(bar->Value(), 0.0F);
    EXPECT_FLOAT_EQ(bar->TargetValue(), 0.9F);
    // Three of nine frames cover a third of the way: 0.9 / 3 = 0.3. The right anchor of the fill
    // follows the same value.
    Engine::StepFrames(3);
    EXPECT_NEAR(bar->Value(), 0.3F, 1e-5);
    EXPECT_NEAR(fill->Rect().anchorMax.x, 0.3F, 1e-5);
    Engine::StepFrames(6);
    EXPECT_FLOAT_EQ(bar->Value(), 0.9F);
    EXPECT_FALSE(bar->IsAnimating());
}

TEST_F(ProgressTest, ANewTargetAnimatesFromTheValueDisplayedAtThatMoment)
{
    bar->SetValue(0.9F);
    Engine::StepFrames(3); // showing 0.3
    // The new animation starts at 0.3 and takes the full nine frames again, so three frames add a
    // third of 0.3 and give 0.4.
    bar->SetValue(0.6F);
    Engine::StepFrames(3); // a third of the way from 0.3 to 0.6
    EXPECT_NEAR(bar->Value(), 0.4F, 1e-5);
    Engine::RunFor(1);
    EXPECT_FLOAT_EQ(bar->Value(), 0.6F);
}

TEST_F(ProgressTest, TargetsOutsideTheBarAreClamped)
{
    bar->SetValueInstant(1.7F);
    EXPECT_FLOAT_EQ(bar->Value(), 1.0F);
    bar->SetValueInstant(-2);
    EXPECT_FLOAT_EQ(bar->Value(), 0.0F);
}

TEST_F(ProgressTest, TheProgressTextShowsThePrefixAndThePercent)
{
    auto& label = GameObject::Create("Percent").AddComponent<host::Text>();
    auto& target = label.GetGameObject().AddComponent<host::ProgressText>();
    // Adding the target writes the current value straight away, without waiting for a change or a
    // frame.
    bar->AddTextTarget(target);
    EXPECT_EQ(label.GetText(), "0%");
    target.SetPrefix("Loading ");
    bar->SetValue(0.45F);
    Engine::RunFor(1);
    EXPECT_EQ(label.GetText(), "Loading 45%");
}

TEST_F(ProgressTest, ValueChangesAreAnnouncedAsTheyHappen)
{
    std::vector<float> values;
    bar->onValueChanged.AddListener([&](float value) { values.push_back(value); });
    bar->SetValue(0.3F);
    Engine::RunFor(1);
    // One report for each of the nine animated frames. The setter itself adds none, and neither
    // does the rest of the second after the target is reached.
    ASSERT_EQ(values.size(), 9U);
    EXPECT_FLOAT_EQ(values.back(), 0.3F);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

} // namespace
