/*
 * Plays whole runner scenes in simulated time and checks what a player would notice: round status,
 * lives, points, speed, overlays and scene changes. The tests build their own fixture and open a
 * scene by name. They then let time pass with RunSeconds, or with RunUntil, which gives up after a
 * limit in seconds. Tests about play first wait out the countdown until the status is
 * GameInProgress. The two helpers in front read the fixture's log and the world's pooled objects,
 * so that expectations rest on events and positions.
 */
#include "support/RunnerFixture.h"

#include "platform/framework/HighScore.h"
#include "platform/framework/LoadingScreen.h"
#include "platform/framework/ObjectPool.h"
#include "platform/framework/PoolableObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "road/BlocksBuilder.h"
#include "road/ChaseCamera.h"
#include "road/RoadBlock.h"
#include "road/SpawnedCar.h"
#include "runner/Parallax.h"
#include "runner/Spawner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace lr::test {
namespace {

using ::testing::ElementsAre;

// Keeps the order of the log and drops the prefix, so a line "Game event GameStart" becomes
// "GameStart" and a test can compare the whole sequence at once.
std::vector<std::string> GameEventsIn(const CaptureSink& log) {
    const std::string prefix = "Game event ";
    std::vector<std::string> events;
    // Searching backwards from position 0 can match only at the start of the line, so a line that
    // merely mentions the prefix further on is skipped.
    for (const std::string& line : log.lines())
        if (line.rfind(prefix, 0) == 0)
            events.push_back(line.substr(prefix.size()));
    return events;
}

// The nearest barrier still ahead of the character, or null.
const GameObject* NextBarrier(World& world) {
    const GameObject* nearest = nullptr;
    for (PoolableObject* pooled : world.FindAll<PoolableObject>()) {
        const GameObject& object = pooled->gameObject();
        const float z = object.transform().position().z;
        // Barriers count until they are half a unit behind z 0: one at -0.3 is still returned, one
        // at -0.6 is not.
        if (!object.CompareTag(Runner::Jumper::kObstacleTag) || z < -0.5f)
            continue;
        if (!nearest || z < nearest->transform().position().z)
            nearest = &object;
    }
    return nearest;
}

TEST(RunnerScenesTest, ARoundLeftAloneCountsDownLosesItsThreeLivesAndGoesBackToTheStartScreen) {
    RunnerFixture game;
    game.Open("RunnerDemo");
    EXPECT_EQ(game.screen()->countdownShown(), "3");
    EXPECT_EQ(game.status(), GameStatus::BeforeGameStart);
    EXPECT_EQ(game.world.FindAll<Runner::Parallax>().size(), 3u);
    ASSERT_TRUE(game.RunUntil([&] { return game.status() == GameStatus::GameInProgress; }, 5.0f));
    EXPECT_NEAR(game.world.clock().time(), 4.0, 0.05) << "3, 2, 1 and GO! a second each";

    ASSERT_TRUE(game.RunUntil([&] { return game.status() == GameStatus::GameOver; }, 120.0f));
    EXPECT_EQ(game.game()->currentLives(), 0);
    // Each life brings a fresh character and a new start; the third loss is followed by GameOver
    // and no fourth character.
    EXPECT_THAT(GameEventsIn(*game.log),
                ElementsAre("PlayableCharactersInstantiated", "GameStart", "LifeLost", "PlayableCharactersInstantiated",
                            "GameStart", "LifeLost", "PlayableCharactersInstantiated", "GameStart", "LifeLost",
                            "GameOver"));
    EXPECT_TRUE(game.screen()->GameOverScreen->activeInHierarchy());
    // The stored best is a whole number, so the points are cut, not rounded: 123.7 points match a
    // best of 123.
    EXPECT_EQ(HighScore::Best(game.world.store()), static_cast<int>(game.game()->points()));
    EXPECT_EQ(game.jumper(), nullptr) << "the last character crashed";

    ASSERT_TRUE(game.RunUntil([&] { return game.world.activeSceneName() == "StartScreen"; }, 10.0f));
}

TEST(RunnerScenesTest, TheSameSeedPlaysTheSameRound) {
    auto play = [](uint64_t seed) {
        RunnerFixture game(seed);
        game.Open("RunnerDemo");
        game.RunSeconds(25.0f);
        // An ASSERT cannot be used here, because it returns without a value and this lambda
        // returns one. The -1 below stands in for the points when there is no game.
        EXPECT_NE(game.game(), nullptr);
        return std::make_pair(game.log->lines(), game.game() ? game.game()->points() : -1.0f);
    };
    // Both the log lines and the points must match exactly, with no tolerance for the float.
    EXPECT_EQ(play(5), play(5));
}

TEST(RunnerScenesTest, APlayerWhoJumpsEachBarrierKeepsRunningWhileTheSpeedRisesOverAMinute) {
    RunnerFixture game;
    game.Open("RunnerDemo");
    // No speed orbs, whose bonus would hide the level's own rise (a jump over a barrier may take one).
    game.world.FindObject("BonusSpawner")->GetComponent<Runner::Spawner>()->Spawning = false;
    ASSERT_TRUE(game.RunUntil([&] { return game.status() == GameStatus::GameInProgress; }, 5.0f));
    const double started = game.world.clock().time();
    float speedAtHalfMinute = 0.0f; // of the scene's time: the speed rises from the scene's start
    int jumps = 0;
    while (game.world.clock().time() - started < 65.0) {
        // Fetched anew on every pass, because a crash takes the character away and a kept pointer
        // could go stale.
        Runner::Jumper* jumper = game.jumper();
        ASSERT_NE(jumper, nullptr) << "crashed after " << game.world.clock().time() - started << " s";
        const GameObject* barrier = NextBarrier(game.world);
        // Jump so as to be at the top of the jump as the barrier passes.
        const float lead = game.level()->Speed * jumper->JumpSpeed / jumper->Gravity;
        // The lead is the time to the top of the jump, JumpSpeed / Gravity, times the level's
        // speed. If those were 12, 30 and 10, the jump would start with the barrier 4 units away.
        // The lead grows as the level speeds up.
        if (barrier && jumper->grounded() && barrier->transform().position().z < lead) {
            // MainAction runs the world on by itself, so a pass through the loop either jumps or
            // runs a plain frame.
            game.MainAction();
            ++jumps;
        } else {
            game.world.Frame();
        }
        // Zero means not yet taken, so only the first pass at or after 30 seconds records the
        // speed.
        if (speedAtHalfMinute == 0.0f && game.world.clock().time() >= 30.0)
            speedAtHalfMinute = game.level()->Speed;
    }
    EXPECT_EQ(game.game()->currentLives(), 3);
    EXPECT_EQ(game.status(), GameStatus::GameInProgress);
    EXPECT_GT(jumps, 20);
    EXPECT_NEAR(speedAtHalfMinute, 15.0f, 0.05f);
    EXPECT_NEAR(game.level()->Speed, 20.0f, 0.2f) << "at its maximum after a minute";
    EXPECT_GT(game.game()->points(), 65.0f * 10.0f) << "the running score and some coins";
}

TEST(RunnerScenesTest, TheRunnerJumpsOnTheMainActionOrATapOnTheTapZoneButNotOnAnotherControl) {
    RunnerFixture game;
    game.Open("RunnerDemo");
    ASSERT_TRUE(game.RunUntil([&] { return game.status() == GameStatus::GameInProgress; }, 5.0f));
    // Lets each jump finish before the next input, since a runner still in the air would blur what
    // that input did.
    auto landed = [&] { return game.RunUntil([&] { return game.jumper()->grounded(); }, 2.0f); };

    game.MainAction();
    EXPECT_FALSE(game.jumper()->grounded());
    EXPECT_GT(game.jumper()->height(), 0.0f);
    ASSERT_TRUE(landed());
    EXPECT_FLOAT_EQ(game.jumper()->height(), 0.0f);

    // Input is stamped with the coming frame's number, so the Frame call that follows is the one
    // to take it.
    game.input->Down(game.world.clock().frame() + 1, 270.0f, 600.0f); // the middle of the screen
    game.world.Frame();
    EXPECT_FALSE(game.jumper()->grounded()) << "a tap on the tap zone";
    game.input->Up(game.world.clock().frame() + 1);
    ASSERT_TRUE(landed());

    const glm::vec2 pause = game.world.System<UISystem>().Locate("PauseButton").value();
    game.input->Down(game.world.clock().frame() + 1, pause.x, pause.y);
    game.world.Frame();
    game.input->Up(game.world.clock().frame() + 1);
    game.world.Frame();
    EXPECT_TRUE(game.jumper()->grounded()) << "a press on the pause control is not a jump";
    EXPECT_EQ(game.status(), GameStatus::Paused);
    game.MainAction();
    EXPECT_TRUE(game.jumper()->grounded()) << "no jumping while paused";
}

TEST(RunnerScenesTest, ASpeedOrbSpeedsTheLevelUpForFourSecondsAndSaysSo) {
    RunnerFixture game;
    game.Open("RunnerDemo");
    ASSERT_TRUE(game.RunUntil([&] { return game.status() == GameStatus::GameInProgress; }, 5.0f));
    auto* orbs = game.world.FindObject("BonusSpawner")->GetComponent<Runner::Spawner>();
    orbs->InitialDelay = 0.0f;
    ASSERT_NE(orbs->Spawn({0.0f, -1.6f, 2.0f}), nullptr); // low enough to run into
    const float before = game.level()->Speed;
    ASSERT_TRUE(game.RunUntil([&] { return game.level()->temporarySpeedFactorActive(); }, 1.0f));
    // From a speed of 11 this expects 15.4; the tolerance leaves room for the level's own rise
    // while the orb approaches.
    EXPECT_NEAR(game.level()->Speed, before * 1.4f, 0.1f);
    game.world.Frame();
    GameObject* label = game.screen()->Overlay("Canvas/SpeedUp");
    EXPECT_TRUE(label->activeInHierarchy());
    game.RunSeconds(4.1f);
    EXPECT_FALSE(game.level()->temporarySpeedFactorActive());
    EXPECT_FALSE(label->activeInHierarchy());
}

TEST(RunnerScenesTest, ThePauseScreenResumesResetsTheBestAndGoesBackToTheMenuAtOnce) {
    RunnerFixture game;
    game.world.store().Set(HighScore::kKey, 999);
    game.Open("RunnerDemo");
    ASSERT_TRUE(game.RunUntil([&] { return game.status() == GameStatus::GameInProgress; }, 5.0f));
    game.Press("PauseButton");
    EXPECT_EQ(game.status(), GameStatus::Paused);
    EXPECT_FLOAT_EQ(game.world.clock().timeScale(), 0.0f);
    // Frames still run with the time scale at zero, and the overlay is checked only after one has
    // passed.
    game.world.Frame();
    EXPECT_TRUE(game.screen()->PauseScreen->activeInHierarchy());
    game.Press("ResumeButton");
    EXPECT_EQ(game.status(), GameStatus::GameInProgress);
    game.world.Frame();
    EXPECT_FALSE(game.screen()->PauseScreen->activeInHierarchy());

    game.Press("PauseButton");
    game.Press("ResetScoreButton");
    // The reset removes the key altogether instead of storing a zero.
    EXPECT_FALSE(game.world.store().Has(HighScore::kKey));
    game.Press("MenuButton");
    EXPECT_NE(game.world.FindFirst<LoadingScreen>(), nullptr) << "no fade to wait for while paused";
    ASSERT_TRUE(game.RunUntil([&] { return game.world.activeSceneName() == "StartScreen"; }, 1.0f));
    // A scale left at zero would carry the pause over into the start screen.
    EXPECT_FLOAT_EQ(game.world.clock().timeScale(), 1.0f);
}

TEST(RunnerScenesTest, TheSplashGoesToTheStartScreenWhichStartsTheRoundWithTheChosenRunner) {
    RunnerFixture game;
    game.Open("RunnerSplash");
    game.RunSeconds(4.9f);
    EXPECT_EQ(game.world.activeSceneName(), "RunnerSplash");
    // Together with the 4.9 seconds above this brackets the change of scene between 4.9 and 5.1
    // seconds.
    game.RunSeconds(0.2f);
    ASSERT_EQ(game.world.activeSceneName(), "StartScreen");

    game.Press("CharacterButton");
    EXPECT_EQ(game.world.FindObject("Picked")->GetComponent<Text>()->text, "RUNNER: BLUE");
    game.MainAction();
    ASSERT_TRUE(game.RunUntil([&] { return game.world.activeSceneName() == "RunnerDemo"; }, 1.0f));
    game.world.Frame();
    ASSERT_EQ(game.level()->CurrentPlayableCharacters.size(), 1u);
    EXPECT_EQ(game.jumper()->gameObject().name(), "RunnerBLUE");

    // The choice stays for the next visit to the title screen.
    ASSERT_TRUE(game.RunUntil([&] { return game.status() == GameStatus::GameInProgress; }, 5.0f));
    game.Press("PauseButton");
    game.Press("MenuButton");
    ASSERT_TRUE(game.RunUntil([&] { return game.world.activeSceneName() == "StartScreen"; }, 1.0f));
    game.world.Frame();
    EXPECT_EQ(game.world.FindObject("Picked")->GetComponent<Text>()->text, "RUNNER: BLUE");
}

TEST(RunnerScenesTest, TheTreadmillKeepsThreeBlocksAndTheTestRiderRidesTheChunkRoadWithoutTraffic) {
    RunnerFixture game;
    game.Open("TreadmillDemo");
    game.RunSeconds(18.0f);
    BlocksBuilder* builder = BlocksBuilder::Instance(game.world);
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(game.world.FindAll<RoadBlock>().size(), 3u);
    // In 18 seconds the road moves 540 units, which is 5.4 blocks, so five whole shifts are done
    // and the sixth is well off.
    EXPECT_EQ(builder->shifts(), 5) << "a 99.9-unit block every 3.3 s at 30 units a second";
    EXPECT_GE(game.log->Count("Go To next Spline"), 1);
    EXPECT_TRUE(game.world.FindAll<SpawnedCar>().empty());

    auto* chase = game.world.FindFirst<ChaseCamera>();
    EXPECT_EQ(chase->current(), 0);
    game.MainAction();
    game.world.Frame();
    EXPECT_EQ(chase->current(), 1);
    EXPECT_EQ(game.world.FindObject("Caption")->GetComponent<Text>()->text, "CHUNK ROAD: NO TRAFFIC");
}

} // namespace
} // namespace lr::test
