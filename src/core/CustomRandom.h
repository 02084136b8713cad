#pragma once

#include "src/core/IRandomService.h"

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
    // Advances the state once and gives a draw from 0 to 2^31 - 1.
    uint32_t Step()
    {
        const uint32_t t = _x ^ (_x << 11);
        _x = _y;
        _y = _z;
        _z = _w;
        _w = _w ^ (_w >> 19) ^ t ^ (t >> 8);
        return _w & 0x7FFFFFFFU;
    }

    uint32_t _x = 0;
    uint32_t _y = 0;
    uint32_t _z = 0;
    uint32_t _w = 0;
};

} // namespace prankcall
