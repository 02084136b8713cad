#pragma once

#include "src/core/IRandomService.h"

#include <array>
#include <bit>
#include <cstdint>

namespace prankcall {

// A 128-bit xorshift generator. Two instances seeded alike give the same
// sequence. Not thread-safe.
class CustomRandom final : public IRandomService {
public:
    // Scale that keeps results below 1: 2^-31.
    static constexpr double InvMaxIntExOne = 1.0 / 2147483648.0;
    // Scale that lets results reach 1: the double nearest to 1 / (2^31 - 1).
    static constexpr double InvIntMax = 1.0 / 2147483647.0;

    // Seeds from the device's millisecond tick count.
    CustomRandom();
    explicit CustomRandom(int seed);

    void SetSeed(int seed);
    // The four state words, bit for bit.
    void GetInternalState(int& x, int& y, int& z, int& w) const;
    void SetInternalState(int x, int y, int z, int w);

    // For a positive max, from 0 to max - 1; for a negative one, from max + 1 to 0.
    int GetInt(int max);

    int GetRandomIndex(std::span<const int> weights) override;
    float GetFloat(float min, float max, bool includeMax) override;
    float GetFloat(bool includeOne) override;
    int GetInt(int min, int max) override;

protected:
    void ShuffleBySwaps(std::size_t count, Swapper swap) override;

private:
    // The four state words, kept in one aligned block. A step shifts them by
    // one word; moving them as two aligned 64-bit halves lets each step load
    // what the previous one stored straight from the store buffer, where
    // word-sized moves through memory stall it (the draw was then slower than
    // the standard library's generator).
    struct alignas(16) State {
        uint32_t _x = 0;
        uint32_t _y = 0;
        uint32_t _z = 0;
        uint32_t _w = 0;
    };

    // Advances the state once and gives a draw from 0 to 2^31 - 1.
    uint32_t Step()
    {
        static_assert(std::endian::native == std::endian::little, "halves[0] holds _x low and _y high");
        auto halves = std::bit_cast<std::array<uint64_t, 2>>(_state);
        const auto x = static_cast<uint32_t>(halves[0]);
        const auto w = static_cast<uint32_t>(halves[1] >> 32);
        const uint32_t t = x ^ (x << 11);
        const uint32_t next = w ^ (w >> 19) ^ t ^ (t >> 8);
        halves = { (halves[0] >> 32) | (halves[1] << 32), (halves[1] >> 32) | (uint64_t { next } << 32) };
        _state = std::bit_cast<State>(halves);
        return next & 0x7FFFFFFFU;
    }

    State _state;
};

} // namespace prankcall
