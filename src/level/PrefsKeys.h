#pragma once

#include <limits>

namespace lr {

// Every key of the stored settings. Values are 32-bit integers; a key that is absent reads as 0.
struct PrefsKeys {
    static constexpr const char* coins = "coins";                   // coins owned in total
    static constexpr const char* level = "level";                   // level scene to load at launch, 1 to 12
    static constexpr const char* cycle = "cycle";                   // completed passes through the 12 levels
    static constexpr const char* levelsComplete = "levelsComplete"; // levels finished since the rating bookkeeping
    static constexpr const char* sound = "sound";                   // 0 off, anything else on
    static constexpr const char* vibro = "vibro";                   // 0 off, anything else on
    static constexpr const char* rated = "rated";                   // present once the rating request is recorded
    static constexpr const char* highscore = "highscore";           // the runner level manager's own score

    // A stored count after one more: counts stop at the largest value a key holds instead of running over.
    static constexpr int OneMore(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }
};

} // namespace lr
