#include "host/effects/Haptics.h"
#include "host/effects/Tween.h"
#include "host/engine/Engine.h"
#include "host/engine/Trace.h"
#include "tests/support/HostTest.h"

namespace {

using host::Engine;

class EffectsTest : public testing_support::HostTest { };

TEST_F(EffectsTest, HapticsAreRecordedOnTheTrace)
{
    host::Haptics::PlayPreset(host::Haptics::Preset::HeavyImpact);
    host::Haptics::PlayConstant(0.5F, 0.25F, 1.0F);
    EXPECT_EQ(host::Haptics::PlayedCount(), 2);
    const auto entries = host::Trace::Entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].text, "preset HeavyImpact");
    EXPECT_EQ(entries[1].text, "constant amplitude 0.50 frequency 0.25 duration 1.00");
}

TEST_F(EffectsTest, AScaleLoopGoesOutAndBackUntilKilled)
{
    auto& object = host::GameObject::Create("pulse");
    auto tween = host::Tween::ScaleLoop(object, { 2, 2, 2 }, 1.0F, 0.5F);
    Engine::RunFor(0.5);
    EXPECT_FLOAT_EQ(object.Rect().localScale.x, 1.0F);
    Engine::RunFor(0.5);
    EXPECT_NEAR(object.Rect().localScale.x, 1.5F, 0.05F);
    Engine::RunFor(0.5);
    EXPECT_NEAR(object.Rect().localScale.x, 2.0F, 0.05F);
    Engine::RunFor(0.5);
    EXPECT_NEAR(object.Rect().localScale.x, 1.5F, 0.05F);
    host::Tween::Kill(tween);
    const float kept = object.Rect().localScale.x;
    Engine::RunFor(0.3);
    EXPECT_FLOAT_EQ(object.Rect().localScale.x, kept);
}

TEST_F(EffectsTest, KillAllStopsEveryTweenOfItsObjectOnly)
{
    auto& object = host::GameObject::Create("pulse");
    auto& other = host::GameObject::Create("other");
    auto first = host::Tween::ScaleLoop(object, { 2, 2, 2 }, 1.0F);
    auto delayed = host::Tween::ScaleLoop(object, { 3, 3, 3 }, 1.0F, 5.0F);
    auto kept = host::Tween::ScaleLoop(other, { 2, 2, 2 }, 1.0F);
    Engine::RunFor(0.5);
    EXPECT_EQ(host::Tween::RunningCount(object), 2);

    host::Tween::KillAll(object);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(delayed.IsRunning()) << "a tween still in its start delay goes too";
    EXPECT_TRUE(kept.IsRunning());
    EXPECT_EQ(host::Tween::RunningCount(object), 0);
    const float reached = object.Rect().localScale.x;
    EXPECT_GT(reached, 1.0F) << "killed where it stood, not completed or reset";
    Engine::RunFor(6);
    EXPECT_FLOAT_EQ(object.Rect().localScale.x, reached);
    EXPECT_EQ(host::Tween::RunningCount(other), 1);
}

TEST_F(EffectsTest, ATweenEndsWithItsObject)
{
    auto& object = host::GameObject::Create("pulse");
    auto tween = host::Tween::ScaleLoop(object, { 2, 2, 2 }, 1.0F);
    Engine::Destroy(object);
    Engine::StepFrames(2);
    EXPECT_FALSE(tween.IsRunning());
}

} // namespace
