/*
 * Checks haptics, tweens, the object pool and skeleton animations by their visible results:
 * transform values after simulated time, and the entries they leave on the trace. Tests drive the
 * clock themselves with Engine::RunFor, Step and StepFrames, so the expected positions follow from
 * the seconds they ask for. The pool tests extend the fixture with a template that counts its
 * builds, which tells a reused object from a new one. Where a trace is compared as a whole, one
 * extra or lost entry fails the test.
 */
#include "host/effects/Haptics.h"
#include "host/effects/ObjectPool.h"
#include "host/effects/SkeletonAnimation.h"
#include "host/effects/Tween.h"
#include "host/engine/Engine.h"
#include "host/engine/Trace.h"
#include "host/resources/Resources.h"
#include "tests/support/HostTest.h"

#include <array>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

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

// The numbers read as printf's "%.2f" writes them, at its rounding edges and
// beyond the usual range.
TEST_F(EffectsTest, AConstantHapticWritesItsNumbersAsPrintfDoes)
{
    // 0.125 and 0.375 are exact in binary, so they are true ties at two decimals and show the tie
    // rule. 0.005F and 2.675F are stored slightly below their written values, so they round down,
    // to 0.00 and 2.67.
    const std::vector<float> values { 0.0F, -0.0F, 0.8F, 1.0F, 0.005F, 0.015F, 0.125F, 0.375F, 2.675F, -1.005F,
        0.994999F, 0.995F, 1e-8F, 123456.789F, 3.4028235e38F, -3.4028235e38F, std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
        -std::numeric_limits<float>::quiet_NaN() };
    for (const float value : values) {
        host::Trace::Clear();
        host::Haptics::PlayConstant(value, 1.0F - value, value * 3);
        // The largest float has 39 digits before the point, so two such numbers, an infinity and
        // the words still fit in 256 characters.
        std::array<char, 256> expected {};
        // The difference and the product are computed in float and only then widened, as for the
        // PlayConstant arguments. In double, the largest float times 3 would stay finite, while in
        // float it becomes infinity.
        std::snprintf(expected.data(), expected.size(), "constant amplitude %.2f frequency %.2f duration %.2f",
            static_cast<double>(value), static_cast<double>(1.0F - value), static_cast<double>(value * 3));
        const auto entries = host::Trace::Entries();
        ASSERT_EQ(entries.size(), 1U);
        EXPECT_EQ(entries[0].text, expected.data()) << value;
    }
}

TEST_F(EffectsTest, AScaleLoopGoesOutAndBackUntilKilled)
{
    auto& object = host::GameObject::Create("pulse");
    // One second each way after a 0.5 s delay: the scale is still 1 at 0.5 s, 1.5 at 1.0 s, 2 at
    // 1.5 s and back at 1.5 at 2.0 s.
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
    // With a 5 s delay this tween has not moved anything after 0.5 s, yet RunningCount includes
    // it.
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
    // Six seconds outlast the 5 s delay, so a delayed tween that survived KillAll would change the
    // scale here.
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

namespace {

// Returns the texts of one kind in the order they were recorded, so entries of other kinds do not
// disturb a comparison.
std::vector<std::string> TraceOf(const std::string& kind)
{
    std::vector<std::string> texts;
    for (const auto& entry : host::Trace::Entries()) {
        if (entry.kind == kind) {
            texts.push_back(entry.text);
        }
    }
    return texts;
}

class ObjectPoolTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        // The builder captures the fixture to count its calls, so it must not run after the
        // fixture is gone. A spawn is traced under the template's path, a return under the
        // object's name "Spark".
        host::Resources::RegisterTemplate("Fx/Spark", [this](host::GameObject* parent) -> host::GameObject& {
            ++builds;
            return host::GameObject::Create("Spark", parent);
        });
    }

    int builds = 0;
};

TEST_F(ObjectPoolTest, AReturnedObjectIsHandedOutAgainUnderTheNewParent)
{
    auto& first = host::GameObject::Create("first");
    auto& second = host::GameObject::Create("second");
    auto& spark = host::ObjectPool::Spawn("Fx/Spark", &first);
    EXPECT_EQ(spark.Parent(), &first);
    EXPECT_TRUE(spark.ActiveSelf());
    host::ObjectPool::Return(spark);
    // The second return is traced but must not pool the object twice, or two later spawns would
    // hand out the same object.
    host::ObjectPool::Return(spark);
    EXPECT_FALSE(spark.ActiveSelf());
    EXPECT_EQ(host::ObjectPool::PooledCount("Fx/Spark"), 1U);

    auto& again = host::ObjectPool::Spawn("Fx/Spark", &second);
    EXPECT_EQ(&again, &spark);
    EXPECT_EQ(again.Parent(), &second);
    EXPECT_TRUE(again.ActiveSelf());
    EXPECT_EQ(builds, 1);
    // The pool is empty again after the reuse above, so this spawn has to build.
    auto& fresh = host::ObjectPool::Spawn("Fx/Spark", &second);
    EXPECT_NE(&fresh, &spark);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(TraceOf("pool"),
        (std::vector<std::string> {
            "spawn Fx/Spark", "return Spark", "return Spark", "spawn Fx/Spark (reused)", "spawn Fx/Spark" }));
}

TEST_F(ObjectPoolTest, ObjectsItDidNotBuildOrThatAreGoneAreNeverHandedOut)
{
    // It has the name of a pooled object but was not spawned by the pool. Return still deactivates
    // it and counts the call, but does not keep it.
    auto& placed = host::GameObject::Create("Spark");
    host::ObjectPool::Return(placed);
    EXPECT_FALSE(placed.ActiveSelf());
    EXPECT_EQ(host::ObjectPool::PooledCount("Fx/Spark"), 0U);

    auto& spark = host::ObjectPool::Spawn("Fx/Spark", nullptr);
    host::ObjectPool::Return(spark);
    Engine::Destroy(spark);
    Engine::Step();
    EXPECT_EQ(host::ObjectPool::PooledCount("Fx/Spark"), 0U);
    auto& next = host::ObjectPool::Spawn("Fx/Spark", nullptr);
    EXPECT_NE(&next, &placed);
    // The destroyed spark is gone, so its address proves nothing; the second build shows that the
    // pool did not hand it out.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(host::ObjectPool::SpawnCount(), 2);
    EXPECT_EQ(host::ObjectPool::ReturnCount(), 2);
    EXPECT_THROW(host::ObjectPool::Spawn("Fx/Missing", nullptr), std::invalid_argument);
}

TEST_F(EffectsTest, AnAnchoredXTweenLandsOnTheTargetAndStopsWithItsObject)
{
    auto& object = host::GameObject::Create("panel");
    object.Rect().anchoredPosition = { -300, 40 };
    // From -300 to 0 in 0.5 s, the halfway point at 0.25 s is -150. Only x is driven, so y must
    // keep its 40.
    host::Tween::AnchorPosX(object, 0, 0.5F);
    Engine::RunFor(0.25);
    EXPECT_NEAR(object.Rect().anchoredPosition.x, -150, 15);
    Engine::RunFor(0.3);
    EXPECT_FLOAT_EQ(object.Rect().anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(object.Rect().anchoredPosition.y, 40);

    auto& doomed = host::GameObject::Create("doomed");
    auto tween = host::Tween::AnchorPosX(doomed, 100, 1);
    Engine::Destroy(doomed);
    Engine::RunFor(1.1);
    // A tween whose object is gone must leave nothing running on the scheduler. The Kill below
    // then acts on a tween that has already ended.
    EXPECT_EQ(host::Scheduler::Default().RunningCount(), 0U);
    host::Tween::Kill(tween);

    auto& instant = host::GameObject::Create("instant");
    // With a duration of zero the target is set within the call, so no frame is stepped before the
    // check.
    host::Tween::AnchorPosX(instant, 25, 0);
    EXPECT_FLOAT_EQ(instant.Rect().anchoredPosition.x, 25);
}

TEST_F(EffectsTest, SettingAnAnimationIsTracedEachTime)
{
    auto& root = host::GameObject::Create("Character");
    auto& skeleton = host::GameObject::Create("Wave", &root).AddComponent<host::SkeletonAnimation>();
    // The loop argument defaults to true, hence "loop" in the first entry. Setting the same name
    // again still counts and is traced.
    skeleton.SetAnimation("speak");
    skeleton.SetAnimation("speak", false);
    EXPECT_EQ(skeleton.AnimationName(), "speak");
    EXPECT_FALSE(skeleton.Loop());
    EXPECT_EQ(skeleton.SetCount(), 2);
    EXPECT_EQ(
        TraceOf("animation"), (std::vector<std::string> { "Character/Wave speak loop", "Character/Wave speak once" }));
}

} // namespace
