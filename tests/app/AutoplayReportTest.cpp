/*
 * Pins the exact wording of the autoplay report: one line for each win and a closing summary.
 */
#include "app/AutoplayReport.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

TEST(AutoplayReportTest, ALevelLineSaysHowLongTheWinTookWhatItCostAndWhatItEarned) {
    struct Case {
        AutoplayBot::LevelWin win;
        const char* line;
    };
    // Seconds are rounded (96.4 to 96, 11.6 to 12) and 247 splits into 4 min 7 s. Zero revives are
    // left out, while zero hearts are still stated.
    const Case cases[] = {
        {{3, 96.4, 1, 0, 212}, "Level 3 won in 96 s of play, 1 heart lost, 212 coins"},
        {{12, 247.0, 5, 2, 1}, "Level 12 won in 4 min 7 s of play, 5 hearts lost, 2 revives, 1 coin"},
        {{1, 11.6, 0, 1, 100}, "Level 1 won in 12 s of play, 0 hearts lost, 1 revive, 100 coins"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoplayReport::LevelLine(c.win), c.line);
}

TEST(AutoplayReportTest, TheSummaryAddsUpTheWinsAndSetsThePlayAgainstTheWallClock) {
    const std::vector<AutoplayBot::LevelWin> wins{{1, 60.0, 1, 0, 120}, {2, 90.0, 2, 1, 300}};
    // The wins' 60 and 90 s make 2 min 30 s, and 200 s of play in 2 s gives 100x.
    EXPECT_EQ(AutoplayReport::Summary(wins, 200.0, 2.0),
              "Autoplay: 2 levels won in 2 min 30 s of play, 3 hearts lost, 1 revive, 420 coins; 3 min 20 s of play "
              "ran in 2.0 s (100x real time)");
    // With no wins the totals are dropped, and with no wall time so is the ratio, which would
    // divide by zero.
    EXPECT_EQ(AutoplayReport::Summary({}, 30.0, 0.0), "Autoplay: 0 levels won; 30 s of play ran in 0.0 s");
}

} // namespace
} // namespace lr::test
