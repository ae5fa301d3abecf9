#include "platform/core/Random.h"

#include <algorithm>

namespace lr {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ull;
// Any odd increment selects a stream; this one is fixed for good, since changing it changes every sequence.
constexpr uint64_t kIncrement = 1442695040888963407ull;
// Value() draws a 24-bit integer in [0, kUnitSteps], as many steps as a float has mantissa bits.
constexpr uint32_t kUnitSteps = 1u << 24;
} // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    _seed = seed;
    _state = 0;
    Next();
    _state += seed;
    Next();
}

uint32_t Random::Next() {
    const uint64_t old = _state;
    _state = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // The span fits in 32 bits even for the extreme ints. Rejecting the low values that would make the modulo
    // favour small results keeps every result equally likely.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    const uint32_t threshold = (0u - span) % span;
    uint32_t draw = Next();
    while (draw < threshold)
        draw = Next();
    return static_cast<int>(static_cast<int64_t>(min) + draw % span);
}

float Random::Value() {
    // kUnitSteps + 1 equally likely values from 0 to 1, both exact.
    const auto step = static_cast<uint32_t>(Range(0, static_cast<int>(kUnitSteps) + 1));
    return static_cast<float>(step) / static_cast<float>(kUnitSteps);
}

float Random::Range(float min, float max) {
    if (!(max > min))
        return min;
    const float t = Value();
    if (t >= 1.0f)
        return max;
    // In double, so that spans beyond the float range do not overflow; rounding back may step past an end.
    const double value = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
    return std::clamp(static_cast<float>(value), min, max);
}

} // namespace lr
