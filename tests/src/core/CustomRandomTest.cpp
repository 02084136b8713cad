/*
 * Pins down the number sequences, bounds and state changes of CustomRandom. Exact values come from
 * fixed seeds, while edge draws come from generators whose state words are set by hand. Several
 * tests run a twin from the same seed beside the generator under test: equal state words
 * afterwards mean equal step counts, which is how picks and shuffles are measured. Draws advance
 * the state, so the order of calls inside a test decides the numbers it expects.
 */
#include "src/core/CustomRandom.h"

#include "host/engine/Device.h"

#include "tests/support/HostTest.h"

#include <array>
#include <climits>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace prankcall {
namespace {

using CustomRandomTest = testing_support::HostTest;

struct State {
    int x, y, z, w;
    bool operator==(const State&) const = default;
};

// Takes a const reference, so temporaries such as CustomRandom(0) can be passed. Reading the words
// does not step the generator.
State StateOf(const CustomRandom& random)
{
    State state {};
    random.GetInternalState(state.x, state.y, state.z, state.w);
    return state;
}

// A generator whose next draw is `draw` (0 to 2^31 - 1): with x at 0 the
// next word is w ^ (w >> 19), which this w turns into the draw.
CustomRandom WithNextDraw(uint32_t draw)
{
    CustomRandom random(0);
    // One shift is enough to invert the step because draw has 31 bits: w >> 19 equals draw >> 19,
    // so the second XOR cancels the first. For draw 0x80000, w is 0x80001, w >> 19 is 1, and the
    // XOR gives 0x80000 again.
    const uint32_t w = draw ^ (draw >> 19);
    random.SetInternalState(0, 0, 0, static_cast<int>(w));
    return random;
}

TEST_F(CustomRandomTest, KnownSequencesOfSeeds)
{
    struct Case {
        int seed;
        std::array<int, 5> draws;
    };
    const Case cases[] = {
        { 0, { 12, 23, 43, 89, 43 } },
        { 1, { 73, 62, 94, 46, 99 } },
        { 42, { 16, 20, 40, 92, 59 } },
    };
    for (const auto& c : cases) {
        CustomRandom random(c.seed);
        std::array<int, 5> draws {};
        for (int& draw : draws) {
            draw = random.GetInt(0, 100);
        }
        EXPECT_EQ(draws, c.draws) << "seed " << c.seed;
    }
}

TEST_F(CustomRandomTest, SeedingSetsTheStateWords)
{
    // The cast is needed because 0xD55F8767 lies above INT_MAX and brace initialisation rejects
    // that narrowing.
    EXPECT_EQ(StateOf(CustomRandom(0)), (State { 0, 0x32378FC7, static_cast<int>(0xD55F8767U), 0x104AA1AD }));
    EXPECT_EQ(StateOf(CustomRandom(1)).x, static_cast<int>(0xD523648AU));
    // The signed seed is taken as unsigned and the product wraps.
    EXPECT_EQ(StateOf(CustomRandom(-1)).x, static_cast<int>(0U - 0xD523648AU));
}

TEST_F(CustomRandomTest, SetSeedStartsTheSequenceAgain)
{
    CustomRandom random(5);
    // Two draws of different kinds move the state off its start, so getting 73 and 62 next, the
    // opening of seed 1, shows that neither leaves a trace.
    random.GetInt(0, 100);
    random.GetFloat(true);
    random.SetSeed(1);
    EXPECT_EQ(random.GetInt(0, 100), 73);
    EXPECT_EQ(random.GetInt(0, 100), 62);
}

TEST_F(CustomRandomTest, InternalStateRoundTripsBitForBit)
{
    CustomRandom source(42);
    // One draw first, so that the saved words come from the middle of a sequence and not straight
    // from seeding.
    source.GetInt(0, 100);
    const State saved = StateOf(source);

    CustomRandom copy(7);
    copy.SetInternalState(saved.x, saved.y, saved.z, saved.w);
    EXPECT_EQ(StateOf(copy), saved);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(copy.GetInt(0, 100), source.GetInt(0, 100));
    }
}

TEST_F(CustomRandomTest, DefaultConstructorSeedsFromTheTickCount)
{
    // Has to be set before the default constructor runs, since that reads the count as its seed.
    host::Device::SetTickCount([] { return 42; });
    CustomRandom random;
    EXPECT_EQ(StateOf(random), StateOf(CustomRandom(42)));
    EXPECT_EQ(random.GetInt(0, 100), 16);
}

TEST_F(CustomRandomTest, EmptyRangesAndEmptyInputsDoNotStep)
{
    CustomRandom random(42);
    const State before = StateOf(random);

    EXPECT_EQ(random.GetInt(5, 5), 5);
    // When the first bound is the larger, that first bound comes back: 7, not 3.
    EXPECT_EQ(random.GetInt(7, 3), 7);
    EXPECT_EQ(random.GetFloat(2.5F, 2.5F, true), 2.5F);
    EXPECT_EQ(random.GetFloat(3.0F, 1.0F, false), 3.0F);
    EXPECT_EQ(random.GetRandomIndex(std::vector<int> { 0, 0 }), 0);
    EXPECT_EQ(random.GetRandomIndex(std::vector<int> {}), 0);
    // These weights sum to -1; a sum of zero or less gives index 0 without a draw.
    EXPECT_EQ(random.GetRandomIndex(std::vector<int> { -3, 2 }), 0);
    std::vector<int> one { 9 };
    random.Shuffle(one);
    std::vector<std::string> none;
    random.Shuffle(none);

    EXPECT_EQ(StateOf(random), before);
    EXPECT_EQ(one, std::vector<int> { 9 });
    EXPECT_EQ(random.GetInt(0, 100), 16);
}

TEST_F(CustomRandomTest, UpperBoundIsExclusive)
{
    CustomRandom random(3);
    bool seen[2] = { false, false };
    for (int i = 0; i < 1000; ++i) {
        const int value = random.GetInt(0, 2);
        // ASSERT rather than EXPECT, because the value indexes seen next and a 2 would write past
        // its end.
        ASSERT_TRUE(value == 0 || value == 1) << value;
        seen[value] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);

    // The range is 20 wide and the largest draw scales to just under 20, which truncates to 19:
    // -10 + 19 = 9.
    EXPECT_EQ(WithNextDraw(0x7FFFFFFFU).GetInt(-10, 10), 9);
    EXPECT_EQ(WithNextDraw(0).GetInt(-10, 10), -10);
}

TEST_F(CustomRandomTest, SingleBoundDrawTruncatesTowardZero)
{
    EXPECT_EQ(WithNextDraw(0x7FFFFFFFU).GetInt(10), 9);
    // The scaled value is just above -10. Dropping the fraction gives -9, where rounding down
    // would give the excluded bound.
    EXPECT_EQ(WithNextDraw(0x7FFFFFFFU).GetInt(-10), -9);
    EXPECT_EQ(WithNextDraw(0x7FFFFFFFU).GetInt(0), 0);
    EXPECT_EQ(WithNextDraw(0).GetInt(-10), 0);
}

TEST_F(CustomRandomTest, FullIntRangeStaysInsideItsBounds)
{
    EXPECT_EQ(WithNextDraw(0).GetInt(INT_MIN, INT_MAX), INT_MIN);
    // INT_MAX - INT_MIN is 2^32 - 1, too wide for an int. The largest draw falls 1/2^31 short of
    // the full width, about 2, hence the small window below INT_MAX.
    const int top = WithNextDraw(0x7FFFFFFFU).GetInt(INT_MIN, INT_MAX);
    EXPECT_LT(top, INT_MAX);
    EXPECT_GT(top, INT_MAX - 4);
}

TEST_F(CustomRandomTest, FloatBelowOneRoundsUpToOneForTheLargestDraws)
{
    EXPECT_EQ(WithNextDraw(0x7FFFFFFFU).GetFloat(false), 1.0F);
    // Floats just below 1 are 2^-24 apart, so the midpoint to 1 is 1 - 2^-25. This draw is 2^31 -
    // 64, exactly that midpoint, and the tie goes to 1.0; one draw lower stays below.
    EXPECT_EQ(WithNextDraw(0x7FFFFFFFU - 63).GetFloat(false), 1.0F);
    EXPECT_LT(WithNextDraw(0x7FFFFFFFU - 64).GetFloat(false), 1.0F);
    EXPECT_EQ(WithNextDraw(0x7FFFFFFFU).GetFloat(true), 1.0F);
    EXPECT_EQ(WithNextDraw(0).GetFloat(true), 0.0F);
}

TEST_F(CustomRandomTest, FloatDrawsKeepTheirPrecisionRules)
{
    EXPECT_EQ(CustomRandom(42).GetFloat(false), 0.16375045478343964F);
    EXPECT_EQ(CustomRandom(42).GetFloat(1.5F, 3.0F, true), 1.7456257343292236F);
    EXPECT_EQ(WithNextDraw(0x7FFFFFFFU).GetFloat(2.0F, 4.0F, true), 4.0F);
    EXPECT_EQ(WithNextDraw(0).GetFloat(2.0F, 4.0F, false), 2.0F);
    EXPECT_EQ(CustomRandom::InvIntMax, 4.656612875245797e-10);
    EXPECT_EQ(CustomRandom::InvMaxIntExOne, 4.656612873077393e-10);
}

TEST_F(CustomRandomTest, RandomIndexWalksTheWeights)
{
    CustomRandom random(11);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(random.GetRandomIndex(std::vector<int> { 0, 0, 5 }), 2);
    }

    // Each pick is the walk over the weights of one draw from 0 to the sum.
    const std::vector<int> weights { 2, 0, 3, 5 };
    CustomRandom picker(9);
    CustomRandom twin(9);
    std::array<int, 4> counts {};
    for (int i = 0; i < 200; ++i) {
        const int value = twin.GetInt(0, 10);
        // Draws 0 and 1 fall to index 0, 2 to 4 to index 2, and 5 to 9 to index 3. The zero weight
        // at index 1 covers no draw.
        const int expected = value < 2 ? 0 : value < 5 ? 2 : 3;
        const int index = picker.GetRandomIndex(weights);
        ASSERT_EQ(index, expected) << "draw " << value;
        ++counts[static_cast<std::size_t>(index)];
    }
    EXPECT_EQ(counts[1], 0);
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[2], 0);
    EXPECT_GT(counts[3], 0);
}

TEST_F(CustomRandomTest, RandomIndexStepsOncePerPick)
{
    CustomRandom random(4);
    CustomRandom twin(4);
    random.GetRandomIndex(std::vector<int> { 0, 0, 5 });
    twin.GetFloat(false);
    EXPECT_EQ(StateOf(random), StateOf(twin));
}

TEST_F(CustomRandomTest, ShuffleFollowsTheSwapOrderAndStepsLengthMinusOne)
{
    std::vector<int> values(10);
    std::iota(values.begin(), values.end(), 0);
    CustomRandom random(42);
    random.Shuffle(values);
    EXPECT_EQ(values, (std::vector<int> { 4, 8, 5, 0, 2, 7, 6, 3, 9, 1 }));

    CustomRandom twin(42);
    for (int i = 0; i < 9; ++i) {
        twin.GetFloat(false);
    }
    // Ten values take nine steps, in line with the single-element list that takes none.
    EXPECT_EQ(StateOf(random), StateOf(twin));
}

TEST_F(CustomRandomTest, ShuffleIsGenericAndWorksThroughTheInterface)
{
    CustomRandom random(7);
    IRandomService& service = random;
    std::vector<std::string> letters { "a", "b", "c", "d", "e" };
    service.Shuffle(letters);
    EXPECT_EQ(letters, (std::vector<std::string> { "b", "a", "c", "d", "e" }));

    std::array<char, 2> pair { 'x', 'y' };
    CustomRandom other(2);
    // The span refers to the memory of pair, so the swap shows in the array although the span
    // itself is a temporary.
    other.Shuffle(std::span<char, 2>(pair));
    EXPECT_EQ(pair, (std::array<char, 2> { 'y', 'x' }));
}

} // namespace
} // namespace prankcall
