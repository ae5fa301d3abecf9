/*
 * The bot's wins become lines of text: one form for a single level, and one that adds up all wins
 * and sets the time played against the time the run took. Both share the same wording for counts
 * and durations.
 */
#include "app/AutoplayReport.h"

#include <cmath>
#include <cstdio>

namespace lr {

namespace {

std::string Count(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::string AutoplayReport::Duration(double seconds) {
    // Rounding comes before the split into minutes, so 119.6 becomes 120 and reads "2 min 0 s",
    // and the seconds part cannot show 60. Negative times count as 0.
    const long long whole = std::llround(std::max(seconds, 0.0));
    if (whole < 120)
        return std::to_string(whole) + " s";
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

std::string AutoplayReport::LevelLine(const AutoplayBot::LevelWin& win) {
    std::string line = "Level " + std::to_string(win.level) + " won in " + Duration(win.gameSeconds) + " of play, " +
                       Count(win.heartsLost, "heart", "hearts") + " lost, ";
    if (win.revives > 0)
        line += Count(win.revives, "revive", "revives") + ", ";
    return line + Count(win.coins, "coin", "coins");
}

std::string AutoplayReport::Summary(const std::vector<AutoplayBot::LevelWin>& wins, double playedSeconds,
                                    double wallSeconds) {
    double gameSeconds = 0.0;
    int hearts = 0, revives = 0, coins = 0;
    for (const AutoplayBot::LevelWin& win : wins) {
        gameSeconds += win.gameSeconds;
        hearts += win.heartsLost;
        revives += win.revives;
        coins += win.coins;
    }
    std::string line = "Autoplay: " + Count(static_cast<int>(wins.size()), "level", "levels") + " won";
    // Without a win the totals are left out, but the time played and the run's time are still
    // given.
    if (!wins.empty()) {
        line += " in " + Duration(gameSeconds) + " of play, " + Count(hearts, "heart", "hearts") + " lost, " +
                Count(revives, "revive", "revives") + ", " + Count(coins, "coin", "coins");
    }
    char speed[96];
    // The speed is a quotient, so it is named only when the divisor is above zero: 1180 s played
    // in 9.4 s gives "126x".
    if (wallSeconds > 0.0)
        std::snprintf(speed, sizeof speed, " (%.0fx real time)", playedSeconds / wallSeconds);
    else
        speed[0] = '\0';
    char wall[32];
    std::snprintf(wall, sizeof wall, "%.1f s", wallSeconds);
    return line + "; " + Duration(playedSeconds) + " of play ran in " + wall + speed;
}

} // namespace lr
