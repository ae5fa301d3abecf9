#include "road/CarCollision.h"

#include "enemy/Enemy.h"
#include "platform/media/EffectEmitter.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "scenes/SceneTuning.h"
#include "support/RideFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lr::test {
namespace {

// The hit effects shown so far: copies of the car's hit effect, wherever they went.
std::vector<GameObject*> HitEffects(World& world) {
    std::vector<GameObject*> effects;
    for (EffectEmitter* emitter : world.FindAll<EffectEmitter>()) {
        if (emitter->gameObject().name() == "CarHit")
            effects.push_back(&emitter->gameObject());
    }
    return effects;
}

int Plays(const NullAudioBackend& audio, const std::string& clip) {
    int count = 0;
    for (const auto& play : audio.plays()) {
        if (play.clip == clip) {
            EXPECT_GE(play.pitch, 0.9f) << clip;
            EXPECT_LE(play.pitch, 1.1f) << clip;
            ++count;
        }
    }
    return count;
}

// Whatever the rider's state, riding into a car knocks it out of the traffic; only a held screen with no
// immunity costs a heart, and every contact that does not hurt pops unless the rider is stunned. Released, both
// the rider's body and its shield touch the car: two contacts, two reactions.
TEST(CarCollisionTest, RidingIntoACarKnocksItOutAndHurtsOnlyAnUnprotectedRider) {
    struct Case {
        const char* name;
        bool held;
        bool immune;
        bool stunned;
        int hearts;  // left after the ride
        int pops;    // pop vibrations
        int shields; // shield sounds
        int effects; // hit effects shown
    };
    const Case cases[] = {
        {"held, vulnerable", true, false, false, 2, 0, 0, 1},
        {"held, immune", true, true, false, 3, 1, 0, 1},
        {"held, immune and stunned", true, true, true, 3, 0, 0, 1},
        {"released: body and shield", false, false, false, 3, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideFixture ride;
        ride.StartRiding(c.held);
        CarCollision& car = ride.CarAhead(6.0f);
        auto& body = *car.gameObject().GetComponent<Rigidbody>();
        ride.world.Frame();
        ASSERT_FALSE(car.knockedOut());
        ASSERT_TRUE(body.isKinematic);
        ride.rider().tempImmortal = c.immune;
        // The stun is set by hand: a paused game runs no physics at all.
        ride.rider().isStunned = c.stunned;
        const int popsBefore = ride.pops();

        ASSERT_TRUE(ride.RunUntil([&] { return car.knockedOut(); }, 120));
        ride.world.Frame(); // the shield touches a step after the body, if at all
        ride.world.Frame();

        EXPECT_EQ(ride.controller().currentPlayerHealth, c.hearts);
        EXPECT_EQ(ride.log->Count("Player get damage"), 3 - c.hearts);
        EXPECT_EQ(ride.pops() - popsBefore, c.pops);
        EXPECT_EQ(Plays(*ride.audio, "shieldDamage"), c.shields);
        EXPECT_EQ(HitEffects(ride.world).size(), static_cast<size_t>(c.effects));
        EXPECT_FALSE(body.isKinematic) << "the physics has the car now";
        EXPECT_FLOAT_EQ(car.gameObject().GetComponentInParent<SplineFollower>()->followSpeed, 0.0f);
        EXPECT_FALSE(car.gameObject().GetComponentInChildren<SpriteRenderer>()->enabled()) << "its shadow is off";
    }
}

// The car tumbles away under the physics and is gone five game seconds after it was first hit: here the released
// rider's body and then its shield touch it, and each contact orders a removal. Each hit effect rides along with
// what hit the car and goes after a second.
TEST(CarCollisionTest, AKnockedOutCarTumblesAwayAndIsGoneFiveSecondsAfterItsFirstHit) {
    RideFixture ride;
    ride.Start();
    CarCollision& car = ride.CarAhead(6.0f);
    Ref<GameObject> root = &car.transform().parent()->gameObject();
    ASSERT_TRUE(ride.RunUntil([&] { return car.knockedOut(); }, 120));
    const double firstHit = ride.world.clock().time();
    const glm::vec3 hitAt = car.transform().position();
    const glm::quat turnedAt = car.transform().rotation();
    ASSERT_TRUE(ride.RunUntil([&] { return HitEffects(ride.world).size() == 2; }, 30)) << "the shield's contact";

    std::vector<Ref<GameObject>> effects;
    for (GameObject* effect : HitEffects(ride.world))
        effects.emplace_back(effect);
    const Transform* holders[] = {&ride.rider().transform(), &ride.rider().ImmortalSphere->transform()};
    std::vector<glm::vec3> offsets;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(effects[i]->transform().parent(), holders[i]) << "under what hit the car, contact " << i;
        offsets.push_back(holders[i]->InverseTransformPoint(effects[i]->transform().position()));
    }
    ride.world.Advance(0.5);
    for (size_t i = 0; i < 2; ++i) {
        const glm::vec3 offset = holders[i]->InverseTransformPoint(effects[i]->transform().position());
        EXPECT_NEAR(glm::distance(offset, offsets[i]), 0.0f, 1e-3f) << "it moves with what hit the car";
    }
    EXPECT_GT(glm::distance(car.transform().position(), hitAt), 0.5f) << "the car was flung";
    EXPECT_LT(std::abs(glm::dot(car.transform().rotation(), turnedAt)), 0.999f) << "and it tumbles";
    ride.world.Advance(0.6);
    for (const Ref<GameObject>& effect : effects)
        EXPECT_FALSE(effect) << "an effect goes a game second after its hit";

    while (root && ride.world.clock().time() < firstHit + 4.95)
        ride.world.Frame();
    EXPECT_TRUE(root) << "still there just before five seconds";
    ride.world.Advance(0.1);
    EXPECT_FALSE(root) << "gone five game seconds after the first hit";
}

// The enemy riding into a car knocks it out and rides on unharmed.
TEST(CarCollisionTest, TheEnemyKnocksACarOutAndRidesOn) {
    RideFixture ride(LevelOptions::WithoutTraffic());
    ride.Start();
    auto* spawner = ride.world.Singleton<EnemySpawner>();
    Enemy& enemy = *spawner->currentEnemy->GetComponentInChildren<Enemy>();
    ride.world.Frame();
    // In its way, a little ahead on its path (it starts half way along the rider's).
    SplineFollower& enemyRide = *enemy.follower;
    ASSERT_EQ(enemyRide.spline.get(), &ride.firstPath());
    const float lane = enemy.transform().position().x;
    enemy.currentOffset = lane; // it keeps to where it is
    enemy.offsets.fill(lane);
    CarCollision& car = ride.PlaceCar(lane, ride.DistanceOf(enemyRide) + 6.0);

    ASSERT_TRUE(ride.RunUntil([&] { return car.knockedOut(); }, 120));
    EXPECT_EQ(HitEffects(ride.world).at(0)->transform().parent(), &enemy.transform());
    EXPECT_EQ(ride.controller().currentPlayerHealth, 3);
    EXPECT_EQ(ride.pops(), 0);
    EXPECT_FALSE(enemy.isDestroyed);
    EXPECT_GT(enemyRide.followSpeed, 0.0f);
}

} // namespace
} // namespace lr::test
