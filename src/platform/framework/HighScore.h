#pragma once

#include <string_view>

namespace lr {

class Store;
class World;

// The best score of the runner rounds, in whole points, kept in the stored settings under "highscore".
class HighScore {
public:
    static constexpr std::string_view kKey = "highscore";
    static constexpr std::string_view kResetEvent = "HighScoreReset";

    // 0 when none is stored.
    static int Best(const Store& store);
    // Stores the whole points when they beat the best, and flushes the store so that a best score survives a
    // crash. Returns whether they did.
    static bool Submit(World& world, float points);
    // Forgets the best score and sends the game event "HighScoreReset".
    static void Reset(World& world);
};

} // namespace lr
