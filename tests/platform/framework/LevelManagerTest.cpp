/*
 * Plays whole rounds in a RoundScene and checks how the level manager runs them: the countdown,
 * the speed, the zones, the touch overlays, the change of level and the loss of lives. Build takes
 * a function that sets the fields of the level manager before the round begins, and frames then
 * move the round on. Results are read from the level manager, the game manager, the screen and the
 * list of events the scene collects, since the level manager acts on all of them.
 */
#include "platform/framework/LevelManager.h"

#include "RoundScene.h"
#include "platform/framework/HighScore.h"
#include "platform/framework/LoadingScreen.h"
#include "platform/media/Camera.h"
#include "platform/media/EffectEmitter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace lr::test {
namespace {

using ::testing::ElementsAre;

constexpr int kFramesPerSecond = 60;

// Counts its deaths instead of going away, so a test can kill the same character twice and still
// look at it afterwards.
class CountingCharacter : public PlayableCharacter {
public:
    int deaths = 0;
    void Die() override { ++deaths; }
};

// Each number and a non-empty start text take one second: 3 with "GO!" gives four seconds, 3 with
// no text gives three. A countdown of 0 or less skips the text too, so the level starts in its
// first frame.
TEST(LevelManagerTest, TheCountdownShowsEachNumberAndTheTextForASecondThenTheLevelStarts) {
    struct Case {
        int countdown;
        const char* text;
        std::vector<std::string> shown; // at the start of each second
        double startsAt;                // game seconds after the scene started
    };
    const Case cases[] = {
        {0, "GO!", {}, 0.0},
        {-2, "", {}, 0.0},
        {3, "GO!", {"3", "2", "1", "GO!"}, 4.0},
        {3, "", {"3", "2", "1"}, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.countdown << " \"" << c.text << "\"");
        RoundScene scene;
        scene.Build([&](LevelManager& level) {
            level.StartCountdown = c.countdown;
            level.StartText = c.text;
        });
        std::vector<std::string> shown;
        std::optional<double> startedAt;
        const double sceneStart = scene.world.clock().time();
        // Six seconds is longer than the longest countdown of four, so a level that never starts
        // ends the loop and fails at the assertion below.
        for (int frame = 0; frame < 6 * kFramesPerSecond && !startedAt; ++frame) {
            scene.world.Frame();
            std::optional<std::string> now = scene.screen->countdownShown();
            // A number stays up for many frames, so only a change is added to the list. Frames
            // that show nothing are skipped.
            if (now && (shown.empty() || shown.back() != *now))
                shown.push_back(*now);
            if (scene.game->status() == GameStatus::GameInProgress)
                startedAt = scene.world.clock().time() - sceneStart;
            else
                EXPECT_EQ(scene.game->status(), GameStatus::BeforeGameStart);
        }
        EXPECT_EQ(shown, c.shown);
        ASSERT_TRUE(startedAt.has_value());
        // The clock is read after the frame, so a level that starts in its first frame is seen at
        // 1/60 of a second and not at 0. The tolerance is one and a half frames.
        EXPECT_NEAR(*startedAt, c.startsAt + (c.startsAt > 0 ? 0.0 : 1.0 / kFramesPerSecond), 1.5 / kFramesPerSecond);
        EXPECT_FALSE(scene.screen->countdownShown().has_value()) << "hidden once the level starts";
        EXPECT_TRUE(scene.game->autoIncrementScore());
        EXPECT_THAT(scene.events, ElementsAre("GameStart"));
    }
}

// The maximum is checked before the acceleration is added and does not cut the result: 49.5 is
// below 50, so it grows to 50.5, and from there it no longer changes.
TEST(LevelManagerTest, TheSpeedRisesToItsMaximumAndTheLastStepMayPassIt) {
    RoundScene scene;
    LevelManager* level = scene.Build([](LevelManager& l) {
        l.InitialSpeed = 49.5f;
        l.MaximumSpeed = 50.0f;
        l.SpeedAcceleration = 1.0f;
    });
    scene.world.clock().SetTimeScale(60.0f); // one-second frames
    scene.world.Frame();
    EXPECT_FLOAT_EQ(level->Speed, 50.5f);
    // The distance uses the speed from before this frame's acceleration, 49.5, and the step of
    // 0.02 even though the frame lasts one game second.
    EXPECT_FLOAT_EQ(level->DistanceTraveled, 49.5f * 0.02f) << "the distance counts the physics step";
    scene.world.Frame();
    EXPECT_FLOAT_EQ(level->Speed, 50.5f);
    EXPECT_FLOAT_EQ(level->DistanceTraveled, 49.5f * 0.02f + 50.5f * 0.02f);
    EXPECT_FLOAT_EQ(level->RunningTime, 2.0f);
}

// The speed saved by the first multiplier, 10, stays the base for a second one that begins before
// the first has ended: 3 times 10 is 30, although the speed has meanwhile risen to 22.
TEST(LevelManagerTest, OverlappingMultipliersKeepTheSpeedSavedWhenTheFirstBegan) {
    RoundScene scene;
    LevelManager* level = scene.Build([](LevelManager& l) {
        l.MaximumSpeed = 100.0f;
        l.SpeedAcceleration = 1.0f;
    });
    scene.world.Frame();
    level->SetSpeed(10.0f);
    level->TemporarilyMultiplySpeed(2.0f, 5.0f);
    EXPECT_FLOAT_EQ(level->Speed, 20.0f);
    scene.world.RunFrames(2 * kFramesPerSecond);
    EXPECT_NEAR(level->Speed, 22.0f, 0.05f) << "the acceleration adds on top";
    level->TemporarilyMultiplySpeed(3.0f, 5.0f);
    EXPECT_FLOAT_EQ(level->Speed, 30.0f) << "three times the first saved speed, not the current one";

    int frames = 0;
    // The speed keeps rising from 30 until the multiplier ends, so falling to 20 or below marks
    // the end. The frame limit stops the loop if that never happens.
    while (level->Speed > 20.0f && frames < 10 * kFramesPerSecond) {
        scene.world.Frame();
        ++frames;
    }
    EXPECT_FLOAT_EQ(level->Speed, 10.0f) << "back to the saved speed exactly; what was gained meanwhile is dropped";
    // The five seconds count from the second call; the two seconds already spent on the first are
    // not taken off.
    EXPECT_NEAR(frames, 5 * kFramesPerSecond, 2);
    EXPECT_FALSE(level->temporarySpeedFactorActive());
}

// A box counts as outside only when it no longer touches the zone. The recycle zone reaches from
// -10 to 10 and the margin of 5 grows it to 15: a box centred at x = 16 with half-extent 1 begins
// at 15 and is kept, while one at 16.01 is recycled.
TEST(LevelManagerTest, RecycleAndDeathTestsCountTouchingBoxesAsInside) {
    RoundScene scene;
    LevelManager* level = scene.Build([](LevelManager& l) {
        l.RecycleBounds = Bounds{glm::vec3(0.0f), glm::vec3(10.0f)};
        // Centred at y = 5 with half-extent 10, so this zone spans y from -5 to 15 and its floor
        // differs from that of the recycle zone.
        l.DeathBounds = Bounds{glm::vec3(0.0f, 5.0f, 0.0f), glm::vec3(10.0f)};
    });
    struct Case {
        glm::vec3 centre; // of a box with half-extents 1
        bool recycled;    // with a margin of 5
        bool dead;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, false, false},
        {{11.0f, 0.0f, 0.0f}, false, false}, // touches both zones on x = 10
        {{16.0f, 0.0f, 0.0f}, false, true},  // touches the grown recycle zone on x = 15
        {{16.01f, 0.0f, 0.0f}, true, true},
        {{0.0f, -6.0f, 0.0f}, false, false}, // touches the death zone's floor at y = -5
        {{0.0f, -6.01f, 0.0f}, false, true},
        {{0.0f, 0.0f, -16.5f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.centre.x << ", " << c.centre.y << ", " << c.centre.z);
        const Bounds box{c.centre, glm::vec3(1.0f)};
        EXPECT_EQ(level->CheckRecycleCondition(box, 5.0f), c.recycled);
        EXPECT_EQ(level->CheckDeathCondition(box), c.dead);
    }
}

// All three overlays are checked for each scheme, so one left on by mistake shows up. LeftRightUp
// has no overlay and must leave all of them off.
TEST(LevelManagerTest, OnlyTheOverlayOfTheControlSchemeIsSwitchedOn) {
    struct Case {
        Controls scheme;
        const char* overlay; // null: none
    };
    const Case cases[] = {
        {Controls::SingleButton, "Canvas/MainActionButton"},
        {Controls::LeftRight, "Canvas/LeftRight"},
        {Controls::Swipe, "Canvas/SwipeZone"},
        {Controls::LeftRightUp, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scheme));
        RoundScene scene;
        scene.Build([&](LevelManager& l) { l.ControlScheme = c.scheme; });
        scene.world.Frame();
        for (const char* path : {"Canvas/MainActionButton", "Canvas/LeftRight", "Canvas/SwipeZone"}) {
            // The null test comes first because a std::string must not be made from a null
            // pointer. The string also makes the comparison go by text and not by address.
            const bool expected = c.overlay && std::string(c.overlay) == path;
            EXPECT_EQ(scene.OverlayAt(path)->activeSelf(), expected) << path;
        }
    }
}

// An outro of one second delays the load by 60 frames. In a paused game the load happens within
// the call, with no fade to wait for.
TEST(LevelManagerTest, GoingToALevelFadesThenLoadsItThroughTheLoadingScreenAndAtOnceWhileTimeStandsStill) {
    struct Case {
        bool paused;
        const char* name;
        int framesBeforeLoad;
    };
    const Case cases[] = {
        {false, "", kFramesPerSecond},
        {true, "", 0},
        {false, "Round", kFramesPerSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.paused << " \"" << c.name << "\"");
        RoundScene scene;
        LevelManager* level = scene.Build([](LevelManager& l) { l.OutroFadeDuration = 1.0f; });
        scene.world.Frame();
        if (c.paused)
            scene.game->Pause();
        level->GotoLevel(c.name);
        if (c.framesBeforeLoad == 0) {
            EXPECT_NE(scene.world.FindFirst<LoadingScreen>(), nullptr) << "within the call";
        } else {
            // Stops one frame before the fade is due to end, when the screen is almost covered but
            // nothing has been loaded yet.
            scene.world.RunFrames(c.framesBeforeLoad - 1);
            EXPECT_EQ(scene.world.FindFirst<LoadingScreen>(), nullptr) << "still fading";
            EXPECT_GT(scene.screen->faderAlpha(), 0.9f);
        }
        scene.world.RunFrames(2);
        LoadingScreen* loading = scene.world.FindFirst<LoadingScreen>();
        ASSERT_NE(loading, nullptr);
        // An empty name leads to the start screen.
        EXPECT_EQ(loading->sceneName(), std::string(c.name).empty() ? "StartScreen" : c.name);
        EXPECT_FLOAT_EQ(scene.world.clock().timeScale(), 1.0f) << "the pause is left";
        // Gives the loading screen time to hand over to the scene it names.
        scene.world.RunFrames(2);
        EXPECT_EQ(scene.world.activeSceneName(), loading->sceneName());
    }
}

// Follows one round from three lives to none. A death is noted at once, but the life goes in the
// next frame and only when no character is left; LifeLostAction then starts the game again, which
// sends another GameStart.
TEST(LevelManagerTest, KilledCharactersCostALifeEachAndTheLastLifeEndsTheGame) {
    RoundScene scene;
    LevelManager* level = scene.Build([&](LevelManager& l) {
        l.LifeLostExplosion = scene.world.CreateTemplate("Explosion");
        l.LifeLostExplosion->AddComponent<EffectEmitter>("explosion");
    });
    GameObject* cameraObject = scene.world.CreateObject("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    // The explosion is expected at the x and y of this camera but at z = 0, so all three values
    // differ from zero to make a mix-up visible.
    cameraObject->transform().SetPosition({3.0f, 4.0f, -9.0f});
    scene.world.RunFrames(2);
    ASSERT_EQ(scene.game->currentLives(), 3);

    auto addCharacter = [&] {
        auto* character = scene.world.CreateObject("Character")->AddComponent<CountingCharacter>();
        // The test enters the character in the list itself, as the level manager decides from this
        // list whether anyone is left.
        level->CurrentPlayableCharacters.emplace_back(character);
        return character;
    };

    // Two obstacles at once: one death, one life.
    CountingCharacter* first = addCharacter();
    level->KillCharacter(*first);
    level->KillCharacter(*first);
    EXPECT_EQ(first->deaths, 2);
    EXPECT_EQ(scene.game->status(), GameStatus::GameInProgress) << "the life is lost a frame later";
    scene.world.Frame();
    EXPECT_EQ(scene.game->status(), GameStatus::LifeLost);
    EXPECT_EQ(scene.game->currentLives(), 2);
    // One explosion for two kills shows that the loss was handled once. The template is not
    // counted, as searches pass over templates.
    EXPECT_EQ(scene.world.FindAll<EffectEmitter>().size(), 1u);
    EXPECT_EQ(scene.world.FindFirst<EffectEmitter>()->transform().position(), glm::vec3(3.0f, 4.0f, 0.0f));

    // Two characters: the life goes when the second dies.
    level->LifeLostAction();
    CountingCharacter* a = addCharacter();
    CountingCharacter* b = addCharacter();
    level->KillCharacter(*a);
    // Longer than the single frame a loss takes, so an unchanged number of lives means that the
    // remaining character kept the round going.
    scene.world.RunFrames(2);
    EXPECT_EQ(scene.game->currentLives(), 2);
    level->KillCharacter(*b);
    scene.world.Frame();
    EXPECT_EQ(scene.game->currentLives(), 1);

    // The last life: the round's points are kept, stop growing and are stored as the best score.
    level->LifeLostAction();
    // One second at 20 points would add about 20; the check for more than 15 leaves room for
    // frames that do not count.
    scene.world.RunFrames(kFramesPerSecond);
    const float points = scene.game->points();
    EXPECT_GT(points, 15.0f) << "20 points a second while in progress";
    level->KillCharacter(*addCharacter());
    scene.world.Frame();
    EXPECT_EQ(scene.game->status(), GameStatus::GameOver);
    // The frame in which the last life goes may still add a third of a point, 20 / 60, which the
    // tolerance allows.
    EXPECT_NEAR(scene.game->points(), points, 0.5f);
    const float final = scene.game->points();
    scene.world.RunFrames(kFramesPerSecond);
    EXPECT_FLOAT_EQ(scene.game->points(), final);
    EXPECT_TRUE(scene.screen->GameOverScreen->activeSelf());
    EXPECT_EQ(HighScore::Best(scene.world.store()), static_cast<int>(final));
    // Losing the last life sends LifeLost as well, followed by GameOver.
    EXPECT_THAT(scene.events,
                ElementsAre("GameStart", "LifeLost", "GameStart", "LifeLost", "GameStart", "LifeLost", "GameOver"));
}

} // namespace
} // namespace lr::test
