#pragma once

#include "autoplay/AutoplayBot.h"

#include <string>
#include <vector>

namespace lr {

// What a run of the autoplay bot prints: a line per level won, and a summary at the end with the time played
// against the time the run took on the clock on the wall.
struct AutoplayReport {
    // "Level 3 won in 96 s of play, 1 heart lost, 212 coins" (revives are named when there were any).
    static std::string LevelLine(const AutoplayBot::LevelWin& win);
    // "Autoplay: 12 levels won in 18 min 3 s of play, 14 hearts lost, 3 revives, 2410 coins; 19 min 40 s of play
    // ran in 9.4 s (125x real time)". `playedSeconds` is the run's length in frames of 1/60 s; game time runs slower
    // than that while an enemy goes down.
    static std::string Summary(const std::vector<AutoplayBot::LevelWin>& wins, double playedSeconds,
                               double wallSeconds);
    // "96 s", "4 min 7 s".
    static std::string Duration(double seconds);
};

} // namespace lr
