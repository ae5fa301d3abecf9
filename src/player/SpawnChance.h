#pragma once

#include "platform/core/Random.h"

namespace lr {

// Whether a pickup exists: each one rolls once, when it starts, through the game's seeded generator.
struct SpawnChance {
    static constexpr int kHighestRoll = 100;

    // A roll from 0 to 100, both included, that is not above `chance` keeps the pickup: a chance of 100 or more
    // always does, 0 once in 101 rolls, a negative chance never.
    static bool Kept(Random& random, int chance) { return random.Range(0, kHighestRoll + 1) <= chance; }
};

} // namespace lr
