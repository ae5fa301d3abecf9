/*
 * Follows an enemy's death from the frame that takes up isDestroyed to the arrival of the next
 * enemy, also with a pause or a restart in between. DyingEnemy starts the sequence and notes the
 * camera and both clocks; the tests then run frames until over() holds. The sequence lasts in real
 * time while the game runs slowed, so real and game seconds are checked apart. The clock's time
 * scale and physics step are shared by the death, the pause and the restart, and the tests check
 * which one wins.
 */
#include "enemy/Enemy.h"

#include "enemy/EnemyScene.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lr::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

int ShownPhrases(EnemyWorld& w) {
    return static_cast<int>(std::count_if(w.screens().hitPhrases.begin(), w.screens().hitPhrases.end(),
                                          [](const Ref<GameObject>& phrase) { return phrase->activeSelf(); }));
}

// A run with enemies to spare, its enemy just marked destroyed and the first frame of its death run.
struct DyingEnemy : EnemyWorld {
    // The enemy count is raised before the start so that this death brings a replacement instead
    // of winning the level. The sphere's scale is set to 1 so that the sequence's own value shows
    // as a change, and the camera's z is read before the pull-back can touch it.
    DyingEnemy() {
        spawner().enemiesOnLevel = 3;
        Start();
        dying = spawner().currentEnemy;
        rider().ImmortalSphereRenderer->transform().SetLocalScale(glm::vec3(1.0f));
        cameraZ = camera().transform().localPosition().z;
        enemy()->isDestroyed = true;
        world.Frame(); // the sequence starts in this frame's enemy step
        startReal = world.clock().realTime();
        startGame = world.clock().time();
    }
    Transform& camera() { return Camera::Main(world)->transform(); }
    // True once the spawner holds another enemy. It stays true after the dying object is removed,
    // since its Ref is then empty while the new enemy's is not.
    bool over() { return spawner().currentEnemy.get() != dying.get(); }

    Ref<GameObject> dying;
    float cameraZ = 0;
    double startReal = 0, startGame = 0;
};

TEST(EnemyDeathTest, ItBlowsUpInSlowMotionWithAPhraseAndACameraPullBackAndIsReplacedAfterOneAndAHalfRealSeconds) {
    DyingEnemy w;
    // A plain reference into the dying object, usable only until over() holds; after that the test
    // goes through w.enemy().
    Enemy& enemy = *w.dying->GetComponent<Enemy>();
    const glm::vec3 diedAt = enemy.transform().position();
    EXPECT_TRUE(enemy.enemyDying);
    EXPECT_FLOAT_EQ(w.world.clock().timeScale(), 0.2f);
    // The physics step shrinks with the time scale, 0.02 x 0.2 = 0.004, so physics still steps 50
    // times per real second.
    EXPECT_FLOAT_EQ(w.world.clock().fixedDeltaTime(), 0.004f);
    EXPECT_EQ(ShownPhrases(w), 1);
    EXPECT_TRUE(w.rider().isStunned);
    EXPECT_EQ(w.rider().ImmortalSphereRenderer->transform().localScale(), glm::vec3(0.666f));
    EXPECT_FALSE(enemy.targetImage->enabled());
    // The true lets the search reach the zone although its object has been switched off.
    EXPECT_FALSE(enemy.gameObject().GetComponentInChildren<EnemyDamageCollider>(true)->gameObject().activeSelf());
    EXPECT_FALSE(enemy.gameObject().GetComponent<SplineFollower>()->enabled());
    auto& body = *enemy.gameObject().GetComponent<Rigidbody>();
    EXPECT_EQ(body.constraints, Freeze::None);
    EXPECT_TRUE(body.useGravity);
    EXPECT_EQ(w.Haptics(HapticKind::Peek), 1);
    GameObject* explosion = w.world.FindObject("EnemyExplosion");
    ASSERT_NE(explosion, nullptr);
    EXPECT_LT(glm::distance(explosion->transform().position(), diedAt), 0.5f);
    Ref<GameObject> blast(explosion);

    w.RunSeconds(0.1);
    EXPECT_NEAR(w.camera().localPosition().z, w.cameraZ - Enemy::kCameraPullBack, 1e-4f);
    // 0.6 real seconds in by now, but only about 0.12 game seconds, and well before the end at
    // 1.5.
    w.RunSeconds(0.5);
    EXPECT_GT(enemy.transform().position().y, diedAt.y + 1.0f) << "kicked up off the road";
    EXPECT_LT(enemy.transform().up().y, 0.98f) << "and tumbling";
    // Something else moves the camera sideways meanwhile: only its z is put back.
    w.camera().SetLocalPosition(w.camera().localPosition() + glm::vec3(0.5f, 0.25f, 0.0f));
    // Keeps x and y only; z is checked separately against its value from before the death.
    const glm::vec2 moved(w.camera().localPosition());

    ASSERT_TRUE(w.RunUntil([&] { return w.over(); }, 200));
    EXPECT_NEAR(w.world.clock().realTime() - w.startReal, 1.5, 1.5 * kFrame);
    // 1.5 real seconds x 0.2 = 0.3 game seconds, and the allowance of one and a half frames
    // shrinks by the same factor.
    EXPECT_NEAR(w.world.clock().time() - w.startGame, 0.3, 0.3 * kFrame) << "a fifth of it in game time";
    EXPECT_FLOAT_EQ(w.world.clock().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(w.world.clock().fixedDeltaTime(), 0.02f);
    EXPECT_FALSE(w.dying) << "removed at the end of the frame in which the next one came";
    ASSERT_NE(w.enemy(), nullptr);
    EXPECT_FALSE(w.enemy()->enemyDying);
    EXPECT_EQ(w.spawner().enemiesOnLevel, 2);
    // The steps after the hand-over still ran.
    EXPECT_EQ(ShownPhrases(w), 0);
    EXPECT_FALSE(w.rider().isStunned);
    EXPECT_FALSE(w.rider().tempImmortal);
    EXPECT_TRUE(w.rider().anim->IsTriggerPending("on"));
    EXPECT_NEAR(w.camera().localPosition().z, w.cameraZ, 1e-4f);
    EXPECT_EQ(glm::vec2(w.camera().localPosition()), moved);

    // Back at full speed, this brings the game time since the death to about 0.3 + 1.8 = 2.1 s,
    // just past the two seconds.
    w.RunSeconds(1.8);
    EXPECT_FALSE(blast) << "the explosion is removed two game seconds after the death";
}

TEST(EnemyDeathTest, APauseDuringTheSlowMotionStillHoldsWhenTheSequenceEndsAndResumeCarriesOn) {
    DyingEnemy w;
    w.RunSeconds(0.5);
    w.controller().PauseGame();
    // The enemy is still replaced during the pause, so over() comes true although game time stands
    // still.
    ASSERT_TRUE(w.RunUntil([&] { return w.over(); }, 200));
    EXPECT_NEAR(w.world.clock().realTime() - w.startReal, 1.5, 1.5 * kFrame) << "it waits in real time";

    // The game stays stopped under the pause screen, with the rider held.
    EXPECT_FLOAT_EQ(w.world.clock().timeScale(), 0.0f);
    // The physics step is back to normal even though the time scale stays at the pause's zero.
    EXPECT_FLOAT_EQ(w.world.clock().fixedDeltaTime(), 0.02f);
    EXPECT_TRUE(w.screens().pauseUI->activeSelf());
    EXPECT_TRUE(w.rider().isStunned);
    EXPECT_EQ(ShownPhrases(w), 0);
    const glm::vec3 riderAt = w.rider().transform().position();
    // A press and a drag made under the pause must have no effect; the finger stays down so that
    // it can steer after the resume.
    w.input->Down(w.world.clock().frame() + 1, 270, 700);
    w.input->Move(w.world.clock().frame() + 2, 400, 700);
    w.RunSeconds(1.0);
    EXPECT_EQ(w.rider().transform().position(), riderAt) << "neither riding nor steering";

    w.controller().UnpauseGame();
    EXPECT_FLOAT_EQ(w.world.clock().timeScale(), 1.0f);
    EXPECT_FALSE(w.rider().isStunned);
    w.world.Frame(); // the held press anchors its drag here
    // Only the 60 units from 400 to 460 count as steering, as the press was anchored at 400 in the
    // frame before.
    w.input->Move(w.world.clock().frame() + 1, 460, 700);
    w.RunSeconds(0.5);
    EXPECT_GT(w.rider().transform().position().z, riderAt.z + 5.0f);
    EXPECT_GT(w.rider().transform().position().x, riderAt.x) << "steered by the held drag";
}

TEST(EnemyDeathTest, ARestartFromThePauseScreenDuringTheSlowMotionStartsTheNextRunAtFullSpeed) {
    DyingEnemy w;
    w.RunSeconds(0.5);
    w.controller().PauseGame();
    w.controller().RestartLevel();
    // Gives the restart a few frames to take effect. Both the slow motion and the pause had
    // changed the clock, and neither may carry over.
    w.RunSeconds(0.1);
    EXPECT_FLOAT_EQ(w.world.clock().timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(w.world.clock().fixedDeltaTime(), 0.02f) << "physics steps as usual in the new run";
    EXPECT_FALSE(w.controller().isGameStarted) << "the new run waits for its start";
}

} // namespace
} // namespace lr::test
