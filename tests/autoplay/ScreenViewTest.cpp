#include "autoplay/ScreenView.h"

#include "autoplay/MotionTracker.h"
#include "autoplay/ScreenReader.h"
#include "enemy/Bomb.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySpawner.h"
#include "platform/media/MeshRenderer.h"
#include "scenes/SceneTuning.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

using Screen = ScreenView::Screen;

TEST(ScreenViewTest, TheStartScreenShowsItsControlsTheLevelAndTheHearts) {
    LevelFixture w;
    w.world.store().Set(PrefsKeys::level, 4);
    w.Launch();
    const ScreenView view = ScreenView::Look(w.world);
    EXPECT_EQ(view.screen, Screen::Start);
    EXPECT_EQ(view.level, 4);
    EXPECT_TRUE(view.Shows("StartButton"));
    EXPECT_FALSE(view.Shows("PauseButton"));
    EXPECT_EQ(view.windowSize, glm::vec2(540.0f, 960.0f));
    EXPECT_EQ(view.hearts, 3);
    EXPECT_EQ(view.maxHearts, 3);
    EXPECT_FALSE(view.rider); // the road is looked at only while riding
}

TEST(ScreenViewTest, RidingItSeesTheRiderTheEnemyAndTheCarsWhereTheyAreDrawn) {
    LevelFixture w;
    w.OpenLevel(3);
    w.Start();
    const ScreenView view = ScreenView::Look(w.world);
    ASSERT_EQ(view.screen, Screen::Riding);
    EXPECT_TRUE(view.buttons.empty()); // nothing is pressed while riding, so the controls are not looked up
    ASSERT_TRUE(view.rider);
    EXPECT_NEAR(view.rider->centre.x, w.x(), 0.5f);
    EXPECT_NEAR(view.rider->centre.z, w.rider().transform().position().z, 1.5f);
    // The bike and its rider, not the shield round them.
    EXPECT_LT(view.rider->halfSize.x, 1.0f);
    EXPECT_EQ(view.roadLeft, w.rider().LeftEdgeBorder);
    EXPECT_EQ(view.roadRight, w.rider().RightEdgeBorder);

    ASSERT_TRUE(view.enemy);
    EXPECT_GT(view.enemy->body.centre.z, view.rider->centre.z);
    EXPECT_FALSE(view.enemy->bombWarning);
    ASSERT_FALSE(view.cars.empty());
    // As drawn: at least the body that crashes, not much more.
    const glm::vec3 body = SceneTuning::kCarSize * 0.5f;
    for (const ScreenView::Thing& car : view.cars) {
        EXPECT_GE(car.halfSize.x, body.x - 0.01f);
        EXPECT_LE(car.halfSize.x, body.x * 1.5f);
        EXPECT_GE(car.halfSize.z, body.z - 0.01f);
        EXPECT_LE(car.halfSize.z, body.z * 1.5f);
    }
    ASSERT_FALSE(view.coins.empty());
    for (const ScreenView::Thing& coin : view.coins)
        EXPECT_LT(coin.halfSize.x, 1.0f);
    EXPECT_TRUE(view.bombs.empty());
}

TEST(ScreenViewTest, TheMarkersBombPictureWarnsOfAVolleyAndABombThatWentOffIsGone) {
    LevelFixture w;
    w.OpenLevel(3);
    w.Start();
    EnemySpawner& spawner = *w.world.Singleton<EnemySpawner>();
    Enemy& enemy = *spawner.currentEnemy->GetComponentInChildren<Enemy>();
    // Up to the volley: the marker shows the bomb two seconds before it, and the bombs roll back.
    w.world.Advance(enemy.timeBetweenThrowingBombs - 1.0);
    EXPECT_TRUE(ScreenView::Look(w.world).enemy->bombWarning);
    w.world.Advance(1.2);
    std::vector<Bomb*> bombs = w.world.FindAll<Bomb>();
    ASSERT_FALSE(bombs.empty());
    EXPECT_EQ(ScreenView::Look(w.world).bombs.size(), bombs.size());
    bombs.front()->gameObject().GetComponent<MeshRenderer>()->SetEnabled(false); // as when it goes off
    EXPECT_EQ(ScreenView::Look(w.world).bombs.size(), bombs.size() - 1);
}

TEST(ScreenViewTest, AReaderKeepingItsListsSeesWhatIsMadeAfterThemAndNotWhatIsGone) {
    LevelFixture w;
    w.OpenLevel(3);
    w.Start();
    ScreenReader reader(w.world);
    const ScreenView first = reader.Look();
    ASSERT_TRUE(first.bombs.empty());
    ASSERT_FALSE(first.coins.empty());
    Enemy& enemy = *w.world.Singleton<EnemySpawner>()->currentEnemy->GetComponentInChildren<Enemy>();
    w.world.Advance(enemy.timeBetweenThrowingBombs + 0.2);
    EXPECT_FALSE(reader.Look().bombs.empty());
    // A coin taken is hidden at once: no longer seen, though it is removed only a second later.
    const size_t coins = reader.Look().coins.size();
    ASSERT_GT(coins, 0u);
    const ScreenView before = reader.Look();
    before.coins.front().object->GetComponentInChildren<MeshRenderer>()->SetEnabled(false);
    EXPECT_EQ(reader.Look().coins.size(), coins - 1);
}

TEST(ScreenViewTest, ADeadRiderIsNotSeenAndTheGameOverScreenComesUp) {
    LevelFixture w;
    w.OpenLevel(1);
    w.Start();
    w.controller().GameOverPlayer();
    w.world.RunFrames(2);
    ScreenView view = ScreenView::Look(w.world);
    EXPECT_EQ(view.screen, Screen::Riding);
    EXPECT_FALSE(view.rider);
    w.world.Advance(LaneRunner::kGameOverDelaySeconds);
    view = ScreenView::Look(w.world);
    EXPECT_EQ(view.screen, Screen::GameOver);
    EXPECT_TRUE(view.Shows("ReviveButton"));
    EXPECT_TRUE(view.Shows("RestartButton"));
}

TEST(ScreenViewTest, TheTrackerGivesEachThingItsMotionSinceTheLastLook) {
    LevelFixture w;
    w.OpenLevel(1);
    w.Start();
    MotionTracker tracker;
    ScreenView before = ScreenView::Look(w.world);
    tracker.Update(before);
    EXPECT_EQ(tracker.Motion(*before.rider), glm::vec3(0.0f)); // first seen: not yet seen to move
    EXPECT_EQ(tracker.Looks(*before.rider), 1);
    w.world.Frame();
    ScreenView after = ScreenView::Look(w.world);
    tracker.Update(after);
    EXPECT_NEAR(tracker.Motion(*after.rider).z, after.rider->centre.z - before.rider->centre.z, 1e-5f);
    EXPECT_GT(tracker.Motion(*after.rider).z, 0.0f);
    EXPECT_EQ(tracker.Looks(*after.rider), 2);
    ASSERT_FALSE(after.cars.empty());
    const ScreenView::Thing& car = after.cars.front();
    EXPECT_NE(tracker.Motion(car).z, 0.0f);
    // A thing it has not seen before has no motion.
    ScreenView::Thing stranger = car;
    stranger.object = w.world.CreateObject("Stranger");
    EXPECT_EQ(tracker.Motion(stranger), glm::vec3(0.0f));
    EXPECT_EQ(tracker.Looks(stranger), 0);
}

} // namespace
} // namespace lr::test
