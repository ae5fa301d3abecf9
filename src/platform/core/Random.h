#pragma once

#include <cstdint>

namespace lr {

// The game's one seeded random generator. The algorithm (PCG32: 64-bit linear congruential state, xorshift and
// random rotation output) is our own fixed code, so a seed gives the same sequence on every platform and compiler.
class Random {
public:
    explicit Random(uint64_t seed = 0);

    // Restarts the sequence of the seed.
    void Seed(uint64_t seed);
    uint64_t seed() const { return _seed; }

    // Uniform in [min, max); min when max <= min. Unbiased, and safe for the whole int range.
    int Range(int min, int max);
    // Uniform in [min, max], both ends included; min when max <= min (or either is NaN).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();

    // The raw 32-bit output; the other draws are built on it.
    uint32_t Next();

private:
    uint64_t _seed = 0;
    uint64_t _state = 0;
};

} // namespace lr
