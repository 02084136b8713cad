#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace prankcall {

// The app's source of random numbers.
class IRandomService {
public:
    virtual ~IRandomService() = default;

    // An index drawn with probability weight / sum of weights.
    virtual int GetRandomIndex(std::span<const int> weights) = 0;
    virtual float GetFloat(float min, float max, bool includeMax) = 0;
    virtual float GetFloat(bool includeOne) = 0;
    // From min to max - 1.
    virtual int GetInt(int min, int max) = 0;

    // Shuffles in place. The implementation chooses the swaps; this only
    // carries them out on the element type.
    template<class T, std::size_t Extent> void Shuffle(std::span<T, Extent> array)
    {
        ShuffleBySwaps(array.size(), Swapper { &array, &SwapElements<std::span<T, Extent>> });
    }

    template<class T> void Shuffle(std::vector<T>& array) { Shuffle(std::span<T>(array)); }

protected:
    // A swap of two positions of the array being shuffled; cheap to pass, no allocation.
    struct Swapper {
        void* target;
        void (*swap)(void* target, std::size_t i, std::size_t j);
        void operator()(std::size_t i, std::size_t j) const { swap(target, i, j); }
    };

    virtual void ShuffleBySwaps(std::size_t count, Swapper swap) = 0;

private:
    template<class Span> static void SwapElements(void* target, std::size_t i, std::size_t j)
    {
        auto& elements = *static_cast<Span*>(target);
        using std::swap;
        swap(elements[i], elements[j]);
    }
};

} // namespace prankcall
