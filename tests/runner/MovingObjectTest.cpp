/*
 * Tests MovingObject's motion, with and without a level manager, and its return to a pool through
 * OutOfBoundsRecycle. Time is counted in frames, 60 to the second, and distances are compared over
 * whole seconds. Speed acts as a tenth per second, multiplied by the level's speed where there is
 * a manager.
 */
#include "runner/MovingObject.h"

#include "platform/PlatformServices.h"

#include "platform/core/World.h"
#include "platform/framework/ObjectPool.h"
#include "platform/framework/PoolableObject.h"
#include "platform/framework/RoundScene.h"
#include "platform/physics/BoxCollider.h"
#include "runner/OutOfBoundsRecycle.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

using Runner::MovingObject;
using Runner::OutOfBoundsRecycle;

constexpr int kFramesPerSecond = 60;

TEST(MovingObjectTest, MovesATenthOfItsSpeedPerUnitOfLevelSpeedOrPerSecondWithoutALevelManager) {
    struct Case {
        bool levelManager;
        Space space;
        glm::vec3 moved; // in one second
    };
    // With Speed 20 and a level speed of 10, the step is 20 / 10 * 10 = 20 units a second. Without
    // a manager it is 20 / 10 = 2. The direction is left at its default, which these rows show to
    // be -x.
    const Case cases[] = {
        {true, Space::World, {-20.0f, 0.0f, 0.0f}},
        {false, Space::World, {-2.0f, 0.0f, 0.0f}},
        {false, Space::Self, {0.0f, 0.0f, -2.0f}}, // turned to face -x, its own left is world -z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.levelManager << " " << static_cast<int>(c.space));
        RoundScene scene;
        MovingObject* mover = nullptr;
        // Shared by both kinds of row: it runs inside the scene's build step when there is a
        // manager, and directly with null when there is none.
        auto build = [&](LevelManager* level) {
            if (level) {
                level->InitialSpeed = 10.0f;
                level->SpeedAcceleration = 0.0f;
            }
            GameObject* object = scene.world.CreateObject("Mover");
            object->SetActive(false); // designer values are set before the object is created
            if (c.space == Space::Self)
                object->transform().SetEulerAngles({0.0f, -90.0f, 0.0f});
            mover = object->AddComponent<MovingObject>();
            mover->Speed = 20.0f;
            mover->MovementSpace = c.space;
            object->SetActive(true);
        };
        if (c.levelManager) {
            scene.Build([&](LevelManager& level) { build(&level); });
        } else {
            build(nullptr);
        }
        // The starting frame is kept out of the measurement, so exactly 60 frames lie between the
        // two positions.
        scene.world.Frame(); // starts
        const glm::vec3 from = mover->transform().position();
        scene.world.RunFrames(kFramesPerSecond);
        const glm::vec3 moved = mover->transform().position() - from;
        EXPECT_NEAR(glm::distance(moved, c.moved), 0.0f, 1e-3f);
        // Movement() holds the step of a single frame, for example 20 / 60 = 0.333 in the first
        // row.
        EXPECT_NEAR(glm::length(mover->Movement()), glm::length(c.moved) / kFramesPerSecond, 1e-5f);
    }
}

TEST(MovingObjectTest, AccelerationGathersAndASwitchedOnMoverStartsAgainAtItsDesignerSpeed) {
    World world;
    RegisterPlatformServices(world);
    GameObject* object = world.CreateObject("Mover");
    object->SetActive(false);
    auto* mover = object->AddComponent<MovingObject>();
    mover->Speed = 10.0f;
    mover->Acceleration = 6.0f;
    object->SetActive(true);
    world.RunFrames(kFramesPerSecond + 1);
    // One second at 6 per second takes 10 to 16. The tolerance of 0.2 covers the extra frame,
    // which is worth 6 / 60 = 0.1.
    EXPECT_NEAR(mover->Speed, 16.0f, 0.2f);
    // A pooled object is switched off and on for each use, so speed gathered in one life must not
    // carry over into the next.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FLOAT_EQ(mover->Speed, 10.0f);
}

TEST(MovingObjectTest, TheSpawnerMayTurnOnlyAMoverThatAllowsIt) {
    World world;
    RegisterPlatformServices(world);
    auto* mover = world.CreateObject("Mover")->AddComponent<MovingObject>();
    // This first turn works without touching the flag, so movers allow it by default.
    mover->SetDirection({0.0f, 0.0f, -1.0f});
    EXPECT_EQ(mover->Direction, glm::vec3(0.0f, 0.0f, -1.0f));
    mover->DirectionCanBeChangedBySpawner = false;
    mover->SetDirection({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(mover->Direction, glm::vec3(0.0f, 0.0f, -1.0f));
}

TEST(MovingObjectTest, AMoverLeavingTheRecycleZoneGoesBackToItsPool) {
    RoundScene scene;
    ObjectPool* pool = nullptr;
    scene.Build([&](LevelManager& level) {
        level.InitialSpeed = 10.0f;
        level.SpeedAcceleration = 0.0f;
        level.RecycleBounds = Bounds{glm::vec3(0.0f), glm::vec3(10.0f)};
        GameObject* crate = scene.world.CreateTemplate("Crate");
        crate->AddComponent<BoxCollider>(glm::vec3(2.0f));
        crate->AddComponent<PoolableObject>();
        crate->AddComponent<MovingObject>()->Speed = 10.0f; // 10 units a second to the left
        crate->AddComponent<OutOfBoundsRecycle>()->DestroyDistanceBehindBounds = 5.0f;
        pool = scene.world.CreateObject("Pool")->AddComponent<ObjectPool>();
        pool->Template = crate;
        // With a single object in the pool, getting the same crate back at the end proves that it
        // was returned.
        pool->Size = 1;
    });
    scene.world.Frame();
    GameObject* crate = pool->GetPooledGameObject();
    // Taking an object from the pool neither places it nor switches it on; the test does both, as
    // a spawner would.
    crate->transform().SetPosition({10.0f, 0.0f, 0.0f});
    crate->SetActive(true);
    // Its right face leaves the grown zone (x = -15) when its centre passes x = -16: 2.6 seconds on.
    scene.world.RunFrames(2 * kFramesPerSecond + 35);
    // The way from 10 to -16 is 26 units, or 156 frames at 10 units a second. After 155 frames the
    // crate is still out, and after 157 it is back.
    EXPECT_TRUE(crate->activeSelf());
    scene.world.RunFrames(2);
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_EQ(pool->GetPooledGameObject(), crate);
}

TEST(MovingObjectTest, ARecyclerWithoutItsPartsSaysSoOnce) {
    RoundScene scene;
    scene.world.CreateObject("Loose")->AddComponent<OutOfBoundsRecycle>();
    // Three frames give a message that was repeated each frame the chance to show up.
    scene.world.RunFrames(3);
    EXPECT_EQ(scene.log->Count("OutOfBoundsRecycle on Loose: no PoolableObject on it; it is never recycled"), 1);
}

} // namespace
} // namespace lr::test
