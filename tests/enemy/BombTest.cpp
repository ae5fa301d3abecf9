#include "enemy/Bomb.h"

#include "enemy/EnemyScene.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>

namespace lr::test {
namespace {

// A bomb in the rider's way, `ahead` units in front of it and `height` over the road.
Bomb& BombAhead(EnemyWorld& w, float ahead, float height) {
    glm::vec3 at = w.rider().transform().position() + glm::vec3(0.0f, height, ahead);
    GameObject* copy = w.world.Instantiate(*w.enemy()->bombPrefab, at, glm::quat(1, 0, 0, 0));
    return *copy->GetComponent<Bomb>();
}

TEST(BombTest, ABombHurtsOnlyAnUnprotectedHeldRiderAndGoesOffWhateverItTouchesOfTheRider) {
    struct Case {
        const char* name;
        bool held;
        bool tempImmortal;
        bool stunned;
        int health;
        int peeks;           // the rider's own vibration on a hit
        int pops;            // the harmless touch
        int longs;           // the shield
        float height = 0.6f; // rolling on the road
    };
    const Case cases[] = {
        {"held and unprotected", true, false, false, 2, 1, 0, 0},
        {"held but immune", true, true, false, 3, 0, 1, 0},
        {"immune and stunned", true, true, true, 3, 0, 0, 0},
        // Released, the rider cannot be hurt: a bomb on the road meets the bike's front below the sphere...
        {"released", false, false, false, 3, 0, 1, 0},
        // ...and one coming down on it meets the sphere.
        {"released, from above: the shield", false, false, false, 3, 0, 0, 1, 2.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyWorld w;
        w.Start();
        if (c.held)
            w.input->Down(w.world.clock().frame() + 1, 270, 700);
        w.RunSeconds(0.2);
        ASSERT_EQ(w.rider().IsKillable(), c.held);
        w.rider().tempImmortal = c.tempImmortal;
        w.rider().isStunned = c.stunned;
        w.world.System<HapticsSdk>().ClearRequests();

        Bomb& bomb = BombAhead(w, c.height > 1.0f ? 1.8f : 2.5f, c.height);
        Ref<GameObject> bombObject(&bomb.gameObject());
        ASSERT_TRUE(w.RunUntil([&] { return bomb.exploded(); }, 60));
        EXPECT_EQ(w.controller().currentPlayerHealth, c.health);
        EXPECT_EQ(w.Haptics(HapticKind::Peek), c.peeks);
        EXPECT_EQ(w.Haptics(HapticKind::Pop), c.pops);
        EXPECT_EQ(w.Haptics(HapticKind::Long), c.longs);

        // Gone from sight and from play at once, its sound ringing, its explosion where it went off.
        EXPECT_FALSE(bomb.gameObject().GetComponent<MeshRenderer>()->enabled());
        EXPECT_FALSE(bomb.gameObject().GetComponent<SphereCollider>()->enabled());
        EXPECT_TRUE(bomb.gameObject().GetComponent<Rigidbody>()->isKinematic);
        GameObject* explosion = w.world.FindObject("BombExplosion");
        ASSERT_NE(explosion, nullptr);
        EXPECT_LT(glm::distance(explosion->transform().position(), bomb.transform().position()), 1.0f);
        Ref<GameObject> blast(explosion);

        w.RunSeconds(0.9);
        EXPECT_TRUE(bombObject) << "removed a second after going off";
        EXPECT_EQ(w.controller().currentPlayerHealth, c.health) << "and it touches nothing more meanwhile";
        w.RunSeconds(0.15);
        EXPECT_FALSE(bombObject);
        w.RunSeconds(0.3);
        EXPECT_FALSE(blast) << "the explosion removes itself once it has played";
    }
}

TEST(BombTest, AThrownBombIsPushedBackOnceAndRemovedFiveSecondsLaterIfNothingSetsItOff) {
    EnemyWorld w(3);
    w.OneTemplate();
    w.ForEachTemplate([](Enemy& enemy) {
        enemy.timeBetweenThrowingBombs = 2.5f;
        enemy.offsets.fill(20.0f); // well clear of the rider, who keeps to the middle of the road
        enemy.horizontalSpeed = 1.0f;
    });
    w.Start();
    Enemy& enemy = *w.enemy();
    ASSERT_TRUE(w.RunUntil([&] { return w.world.FindFirst<Bomb>() != nullptr; }, 400));
    Bomb& bomb = *w.world.FindFirst<Bomb>();
    Ref<GameObject> thrown(&bomb.gameObject());
    EXPECT_LT(glm::distance(bomb.transform().position(), enemy.bombSpawnPostion->position()), 0.5f);
    EXPECT_EQ(bomb.transform().rotation(), glm::quat(1, 0, 0, 0));
    auto& body = *bomb.gameObject().GetComponent<Rigidbody>();

    // A plain force of 1000 for one physics step: 1000 / mass x 0.02 s of speed backward, and no more after it.
    const float pushed = enemy.bombForce / body.mass * 0.02f;
    w.world.Frame();
    EXPECT_NEAR(body.velocity().z, -pushed, 0.05f * pushed);
    w.RunSeconds(0.25);
    EXPECT_GT(body.velocity().z, -1.05f * pushed);
    EXPECT_LT(body.velocity().z, -0.5f * pushed);

    w.RunSeconds(4.6);
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(bomb.exploded());
    w.RunSeconds(0.2);
    EXPECT_FALSE(thrown) << "a bomb lives five game seconds";
}

} // namespace
} // namespace lr::test
