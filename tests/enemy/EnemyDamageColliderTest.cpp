/*
 * Checks that an enemy is destroyed by a rider who stays in its damage zone long enough, and
 * spared by one who leaves sooner. ParkedEnemy brings both to a standstill, so the tests enter and
 * leave the zone just by changing the rider's x. Frames must run after each move before the zone's
 * flags, and then the marker's colour, show it.
 */
#include "enemy/EnemyDamageCollider.h"

#include "enemy/EnemyScene.h"
#include "platform/media/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

constexpr float kLane = 11.0f;
constexpr float kBesideLane = 19.0f; // a lane's width away: outside the zone

// A rider standing still and an enemy parked four units ahead of it in the lane at 11.
struct ParkedEnemy : EnemyWorld {
    ParkedEnemy() {
        Start();
        LaneRunner& runner = rider();
        runner.MinSpeed = runner.MaxSpeed = 0.0f;
        Enemy& parked = *enemy();
        parked.offsets.fill(kLane);
        parked.currentOffset = kLane;
        // A share of 1 closes the whole sideways gap in one frame, and with every offset equal a
        // later lane pick cannot move the enemy.
        parked.horizontalSpeed = 1.0f;
        parked.minSpeed = parked.defaultSpeed = parked.maxSpeed = 0.0f;
        PutRiderAt(kBesideLane);
        world.Frame();
        // Turns a z on the first chunk into a share of its length: a rider at z = 0 puts the enemy
        // at 4 / 200 = 0.02.
        enemyFollower().SetPercent((runner.transform().position().z + 4.0f) / kChunkLength);
        world.RunFrames(5);
    }
    void PutRiderAt(float x) {
        glm::vec3 at = rider().transform().position();
        rider().transform().SetPosition({x, at.y, at.z});
    }
    EnemyDamageCollider& zone() { return *enemy()->gameObject().GetComponentInChildren<EnemyDamageCollider>(); }
    glm::vec4 markerColor() { return enemy()->targetImage->color; }
};

TEST(EnemyDamageColliderTest, ARiderInsideTheZoneForAFiftiethOfASecondDestroysTheEnemy) {
    ParkedEnemy w;
    Enemy& enemy = *w.enemy();
    EXPECT_FALSE(enemy.inTarget);
    EXPECT_FALSE(w.zone().playerIn);
    EXPECT_EQ(w.markerColor(), Enemy::kMarkerWhite);

    w.PutRiderAt(kLane);
    ASSERT_TRUE(w.RunUntil([&] { return enemy.inTarget; }, 4));
    const double entered = w.world.clock().time();
    EXPECT_TRUE(w.zone().playerIn);
    EXPECT_FALSE(enemy.isDestroyed);
    w.world.Frame();
    EXPECT_EQ(w.markerColor(), Enemy::kMarkerGreen);

    ASSERT_TRUE(w.RunUntil([&] { return enemy.isDestroyed; }, 10));
    // The allowance is one and a half frames, 0.025 s, because the clock is read only between
    // frames.
    EXPECT_NEAR(w.world.clock().time() - entered, EnemyDamageCollider::kTargetSeconds, 1.5 / 60.0);
    EXPECT_FALSE(enemy.enemyDying) << "the enemy takes it up in its next frame step";
    w.world.Frame();
    EXPECT_TRUE(enemy.enemyDying);
}

TEST(EnemyDamageColliderTest, LeavingSoonerSparesTheEnemyAndTurnsTheMarkerBackToWhite) {
    ParkedEnemy w;
    Enemy& enemy = *w.enemy();
    w.PutRiderAt(kLane);
    ASSERT_TRUE(w.RunUntil([&] { return enemy.inTarget; }, 4));
    w.PutRiderAt(kBesideLane);
    ASSERT_TRUE(w.RunUntil([&] { return !enemy.inTarget; }, 3)) << "out again within the fiftieth of a second";
    w.world.Frame();
    EXPECT_EQ(w.markerColor(), Enemy::kMarkerWhite);
    EXPECT_FALSE(w.zone().playerIn);
    // Far longer than the zone needs, so a count still running from the first visit would show
    // here.
    w.RunSeconds(0.5);
    EXPECT_FALSE(enemy.isDestroyed);

    // Back in for good: it counts afresh.
    w.PutRiderAt(kLane);
    EXPECT_TRUE(w.RunUntil([&] { return enemy.isDestroyed; }, 10));
}

} // namespace
} // namespace lr::test
