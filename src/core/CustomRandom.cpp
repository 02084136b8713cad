/*
 * Turns the steps of one xorshift state into integers, floats, weighted indices and shuffles, by
 * scaling each 31-bit step with a double factor. The draws share that state, so the same seed
 * replays the same results only when the calls come in the same order. Saving and restoring the
 * four words resumes a sequence at that point.
 */
#include "src/core/CustomRandom.h"

#include "host/engine/Device.h"

#include <limits>
#include <stdexcept>

namespace prankcall {

CustomRandom::CustomRandom()
    : CustomRandom(host::Device::TickCount())
{
}

CustomRandom::CustomRandom(int seed)
{
    SetSeed(seed);
}

void CustomRandom::SetSeed(int seed)
{
    // Only this word depends on the seed. The other three are non-zero constants, so even seed 0
    // avoids the all-zero state, which a xorshift step can never leave.
    _state._x = static_cast<uint32_t>(seed) * 0xD523648AU;
    _state._y = 0x32378FC7U;
    _state._z = 0xD55F8767U;
    _state._w = 0x104AA1ADU;
}

void CustomRandom::GetInternalState(int& x, int& y, int& z, int& w) const
{
    x = static_cast<int>(_state._x);
    y = static_cast<int>(_state._y);
    z = static_cast<int>(_state._z);
    w = static_cast<int>(_state._w);
}

void CustomRandom::SetInternalState(int x, int y, int z, int w)
{
    _state._x = static_cast<uint32_t>(x);
    _state._y = static_cast<uint32_t>(y);
    _state._z = static_cast<uint32_t>(z);
    _state._w = static_cast<uint32_t>(w);
}

int CustomRandom::GetInt(int max)
{
    const double r = Step();
    // The cast drops the fraction: with max 6, a step of 2^30 scales to 0.5 and gives 3.
    return static_cast<int>(r * InvMaxIntExOne * max);
}

int CustomRandom::GetInt(int min, int max)
{
    // An empty or reversed range gives min without advancing the state.
    if (max <= min) {
        return min;
    }
    // The span is taken in 64 bits, so a range wider than 2^31 - 1 still gives
    // a result from min to max - 1 instead of wrapping below min.
    const int64_t span = static_cast<int64_t>(max) - min;
    const double r = Step();
    return static_cast<int>(min + static_cast<int64_t>(r * InvMaxIntExOne * static_cast<double>(span)));
}

float CustomRandom::GetFloat(bool includeOne)
{
    const double scale = includeOne ? InvIntMax : InvMaxIntExOne;
    return static_cast<float>(scale * Step());
}

float CustomRandom::GetFloat(float min, float max, bool includeMax)
{
    if (min >= max) {
        return min;
    }
    const double scale = includeMax ? InvIntMax : InvMaxIntExOne;
    const float span = max - min;
    return static_cast<float>(scale * Step() * span) + min;
}

int CustomRandom::GetRandomIndex(std::span<const int> weights)
{
    // Weights 2, 3 and 5 sum to 10; a draw of 4 fails against 2, becomes 2, and is below 3, so
    // index 1 wins. Weights that are all zero give index 0.
    if (weights.empty()) {
        return 0;
    }
    // The sum and the walk wrap like 32-bit signed arithmetic.
    uint32_t sum = 0;
    for (const int weight : weights) {
        sum += static_cast<uint32_t>(weight);
    }
    int value = GetInt(0, static_cast<int>(sum));
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (value < weights[i]) {
            return static_cast<int>(i);
        }
        value = static_cast<int>(static_cast<uint32_t>(value) - static_cast<uint32_t>(weights[i]));
    }
    return 0;
}

void CustomRandom::ShuffleBySwaps(std::size_t count, Swapper swap)
{
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("Shuffle: the array has more elements than an int can count");
    }
    // Fills the last open place from the places up to and including it, so j may equal k - 1.
    // Three elements take two draws; none or one takes no draw.
    for (std::size_t k = count; k >= 2; --k) {
        const auto j = static_cast<std::size_t>(GetInt(static_cast<int>(k)));
        swap(j, k - 1);
    }
}

} // namespace prankcall
