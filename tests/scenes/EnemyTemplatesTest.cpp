/*
 * Builds the enemy templates for level 5 and checks the wiring that riding, throwing bombs and
 * dying rely on. The loop takes one template at a time, from the components on its root to the
 * marker, the damage zone, the bomb spawn point and the bomb prefab. Along the way it gathers
 * names and part counts, which are compared after the loop to show that no two enemies are alike.
 * A log sink attached before the build catches whatever the world logs meanwhile.
 */
#include "scenes/EnemyTemplates.h"

#include "enemy/Bomb.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyDamageCollider.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/SplineFollower.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lr::test {
namespace {

TEST(EnemyTemplatesTest, EachEnemyLooksItsOwnAndCarriesWhatItsRideThrowsAndDeathNeed) {
    World world(1);
    // The sink has to be attached before Make runs, or lines logged during the build would be
    // missed by the check at the end.
    auto log = std::make_shared<CaptureSink>();
    world.log().AddSink(log);
    const LevelSettings& level = Levels()->level(5);
    std::vector<GameObject*> enemies = EnemyTemplates::Make(world, Levels()->tuning(), level);
    // With a single enemy the uniqueness checks at the end would hold trivially, so at least two
    // are required.
    ASSERT_GE(enemies.size(), 2u);

    std::set<std::string> names;
    std::set<size_t> looks; // the number of parts each model is built of
    for (GameObject* root : enemies) {
        // The trace adds the enemy's name to each failure in the loop. A failed ASSERT leaves the
        // whole test, so the enemies after that one are not checked.
        SCOPED_TRACE(root->name());
        names.insert(root->name());
        EXPECT_TRUE(root->isTemplate());
        EXPECT_FALSE(root->activeSelf()) << "the spawner switches its copy on once set up";

        auto* follower = root->GetComponent<SplineFollower>();
        ASSERT_NE(follower, nullptr) << "the follower is on the root";
        EXPECT_FALSE(follower->applyPositionX) << "the enemy moves across the road itself";
        EXPECT_FALSE(follower->applyRotation) << "and turns itself";
        auto* body = root->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic);
        EXPECT_FALSE(body->useGravity);
        EXPECT_EQ(body->constraints, Freeze::All) << "held still until it dies";
        auto* hull = root->GetComponent<BoxCollider>();
        ASSERT_NE(hull, nullptr);
        EXPECT_FALSE(hull->isTrigger) << "cars and the rider meet its body";
        ASSERT_NE(root->GetComponent<AudioSource>(), nullptr);
        EXPECT_EQ(root->GetComponent<AudioSource>()->clip->name(), "enemyDeath");

        auto* enemy = root->GetComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        // The level's numbers must arrive unchanged, with no arithmetic on the way, so they are
        // compared exactly instead of within a tolerance.
        EXPECT_EQ(enemy->minSpeed, level.enemy.minSpeed);
        EXPECT_EQ(enemy->defaultSpeed, level.enemy.defaultSpeed);
        EXPECT_EQ(enemy->maxSpeed, level.enemy.maxSpeed);
        EXPECT_EQ(enemy->boostTime, level.enemy.boostTime);
        EXPECT_EQ(enemy->timeBetweenThrowingBombs, level.enemy.timeBetweenThrowingBombs);
        EXPECT_EQ(enemy->timeBetweenBombsSpawn, level.enemy.timeBetweenBombsSpawn);
        EXPECT_EQ(enemy->horizontalSpeed, level.enemy.horizontalSpeed);
        EXPECT_EQ(enemy->rotationSpeed, level.enemy.rotationSpeed);
        EXPECT_FALSE(enemy->spawnBombs) << "the spawner decides";

        // The death switches off the first sprite it finds: that must be the marker.
        EXPECT_EQ(root->GetComponentInChildren<SpriteRenderer>(true), enemy->targetImage.get());
        EXPECT_EQ(enemy->targetImage->sprite, enemy->target);
        EXPECT_EQ(enemy->target, "target");
        EXPECT_EQ(enemy->bomb, "bomb");
        EXPECT_GT(enemy->targetImage->transform().localPosition().y, hull->size.y) << "above the vehicle";

        auto* zone = root->GetComponentInChildren<EnemyDamageCollider>(true);
        ASSERT_NE(zone, nullptr);
        // If the zone sat on the root, switching its object off would switch off the whole enemy
        // with it.
        EXPECT_NE(&zone->gameObject(), root) << "on an object of its own, which the death switches off";
        EXPECT_EQ(zone->enemy.get(), enemy);
        auto* volume = zone->gameObject().GetComponent<BoxCollider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
        EXPECT_LT(zone->transform().localPosition().z, 0.0f) << "reaching back behind the enemy";

        ASSERT_TRUE(enemy->bombSpawnPostion);
        EXPECT_TRUE(enemy->bombSpawnPostion->IsChildOf(root->transform()));
        // Positions are local and negative z is behind. With a hull 4 long and a bomb radius of
        // 0.5, the spawn point must lie below -2.5: half the hull plus the radius, so that a new
        // bomb does not overlap the body it drops from.
        EXPECT_LT(enemy->bombSpawnPostion->localPosition().z, -hull->size.z / 2 - Levels()->tuning().enemies.bombRadius)
            << "bombs drop clear of the body";
        ASSERT_TRUE(enemy->explosionParticle);
        EXPECT_TRUE(enemy->explosionParticle->isTemplate());

        GameObject& bomb = *enemy->bombPrefab;
        EXPECT_TRUE(bomb.isTemplate());
        ASSERT_NE(bomb.GetComponent<Bomb>(), nullptr);
        ASSERT_NE(bomb.GetComponent<SphereCollider>(), nullptr);
        EXPECT_FALSE(bomb.GetComponent<SphereCollider>()->isTrigger) << "a bomb makes contacts";
        ASSERT_NE(bomb.GetComponent<Rigidbody>(), nullptr);
        EXPECT_FALSE(bomb.GetComponent<Rigidbody>()->isKinematic);
        EXPECT_EQ(bomb.GetComponentsInChildren<MeshRenderer>(true).size(), 1u) << "one mesh, hidden when it goes off";
        ASSERT_NE(bomb.GetComponent<AudioSource>(), nullptr);
        EXPECT_EQ(bomb.GetComponent<AudioSource>()->clip->name(), "bombBlast");
        ASSERT_TRUE(bomb.GetComponent<Bomb>()->explosionParticle);

        // Only the number of parts goes into the set, so two enemies with equal counts fail the
        // check below even if their parts differ in shape.
        looks.insert(root->GetComponentsInChildren<MeshRenderer>(true).size());
        for (MeshRenderer* part : root->GetComponentsInChildren<MeshRenderer>(true))
            EXPECT_EQ(part->mesh.Problem(), "") << part->gameObject().name();
    }
    // A set drops duplicates, so its size equals the number of enemies only if no name occurs
    // twice.
    EXPECT_EQ(names.size(), enemies.size());
    EXPECT_EQ(looks.size(), enemies.size()) << "each built of its own parts";
    // The message is evaluated only when the check fails, and then there is at least one line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log->lines().empty()) << log->lines().front();
}

} // namespace
} // namespace lr::test
