/*
 * Drives WriteState over and over while KillDuringWrites stops the writer, then reads what is left
 * on disk. The file first gets the summary from before the start, so whichever round comes first
 * finds one of two known texts there.
 */
#include "app/StateReport.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/KillDuringWrites.h"
#include "platform/core/TempDir.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lr {
namespace {

// --state while outside tools read it: a run killed as it writes leaves the summary before or the one after.
TEST(StateReportTest, AKillDuringWritesLeavesTheOldOrTheNewSummary) {
    test::TempDir dir;
    const auto file = dir / "state.json";
    test::LevelFixture game;
    game.Launch();
    const nlohmann::json before = DescribeState(game.world);
    const std::string beforeText = before.dump(2) + "\n";
    ASSERT_EQ(WriteState(game.world, file), "");
    game.Start();
    game.world.RunFrames(90);
    const nlohmann::json after = DescribeState(game.world);
    ASSERT_NE(before, after);

    test::KillDuringWrites(
        20,
        [&](const std::function<void()>& ready) {
            for (int i = 0; i < 100000; ++i) {
                if (WriteState(game.world, file) != "")
                    return false;
                ready();
                // Puts the old text back, so that the next WriteState has something different to
                // replace.
                if (AtomicFile::Replace(file, beforeText) != "")
                    return false;
            }
            return true;
        },
        [&](int round) {
            // With exceptions turned off, a torn file parses to a discarded value, so the failure
            // names its round instead of ending in a throw.
            const nlohmann::json left = nlohmann::json::parse(test::ReadAll(file), nullptr, false);
            ASSERT_FALSE(left.is_discarded()) << "round " << round << ": not whole JSON";
            ASSERT_TRUE(left == before || left == after) << "round " << round;
        });
}

} // namespace
} // namespace lr
