/*
 * Tests Spawner and the two spawners that run by themselves, one by distance and one by time. An
 * object comes from the ObjectPool beside the spawner, is scaled, turned and placed, then switched
 * on and, unless the caller declines, told that its spawn is complete. A refused spawn gives null,
 * while an object without a PoolableObject is an error. Tests count the pool's active objects to
 * see what was really taken.
 */
#include "runner/Spawner.h"

#include "platform/framework/ObjectPool.h"
#include "platform/framework/PoolableObject.h"
#include "platform/framework/RoundScene.h"
#include "runner/DistanceSpawner.h"
#include "runner/ReactivateOnSpawn.h"
#include "runner/TimedSpawner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lr::test {
namespace {

using Runner::DistanceSpawner;
using Runner::ReactivateOnSpawn;
using Runner::Spawner;
using Runner::SpawnError;
using Runner::TimedSpawner;

constexpr int kFramesPerSecond = 60;

// A pooled crate with a reactivating child, a reactivating grandchild and a child without one; all three start
// switched off.
GameObject* CrateTemplate(World& world, bool poolable = true) {
    // Leaving out the PoolableObject gives a crate that a spawner must reject.
    GameObject* crate = world.CreateTemplate("Crate");
    if (poolable)
        crate->AddComponent<PoolableObject>();
    GameObject* coin = world.CreateObject("Coin", &crate->transform());
    coin->AddComponent<ReactivateOnSpawn>();
    coin->SetActive(false);
    // DeepCoin hangs below Coin, so it tells a search of the direct children from one of the whole
    // tree.
    GameObject* deep = world.CreateObject("DeepCoin", &coin->transform());
    deep->AddComponent<ReactivateOnSpawn>();
    deep->SetActive(false);
    GameObject* plain = world.CreateObject("Plain", &crate->transform());
    plain->SetActive(false);
    return crate;
}

template <class SpawnerType = Spawner> SpawnerType* MakeSpawner(World& world, GameObject* crate, int poolSize = 3) {
    GameObject* object = world.CreateObject("Spawner");
    // The object is off while the pool is set up, so the template and size are there when it is
    // switched on. The spawner itself comes back already on, with its own settings at their
    // defaults; tests change them afterwards.
    object->SetActive(false);
    auto* pool = object->AddComponent<ObjectPool>();
    pool->Template = crate;
    pool->Size = poolSize;
    // A fixed size means a test must ask for at least as many objects as it will have out at once.
    pool->CanGrow = false;
    auto* spawner = object->AddComponent<SpawnerType>();
    object->SetActive(true);
    return spawner;
}

// Relies on MakeSpawner having put the pool on the spawner's own object.
ObjectPool& PoolOf(Spawner& spawner) {
    return *spawner.gameObject().GetComponent<ObjectPool>();
}

TEST(SpawnerTest, ARefusedSpawnTakesNothingFromThePool) {
    struct Case {
        const char* what;
        GameStatus status;
        bool onlyInProgress;
        bool spawning;
        float delay;
        bool spawns;
    };
    // The first row spawns; each refused row differs from it in one condition, so a refusal has a
    // single cause.
    const Case cases[] = {
        {"in progress", GameStatus::GameInProgress, true, true, 0.0f, true},
        {"before the start", GameStatus::BeforeGameStart, true, true, 0.0f, false},
        {"paused", GameStatus::Paused, true, true, 0.0f, false},
        {"game over", GameStatus::GameOver, true, true, 0.0f, false},
        {"paused, but may spawn any time", GameStatus::Paused, false, true, 0.0f, true},
        {"switched off", GameStatus::GameInProgress, true, false, 0.0f, false},
        {"within the initial delay", GameStatus::GameInProgress, true, true, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundScene scene;
        Spawner* spawner = nullptr;
        scene.Build([&](LevelManager&) { spawner = MakeSpawner(scene.world, CrateTemplate(scene.world)); });
        // One second has gone by when Spawn is called, so a delay of 0 is over and one of 3 is
        // not.
        scene.world.RunFrames(kFramesPerSecond); // the delay counts from the spawner's creation
        scene.game->SetStatus(c.status);
        spawner->OnlySpawnWhileGameInProgress = c.onlyInProgress;
        spawner->Spawning = c.spawning;
        spawner->InitialDelay = c.delay;
        GameObject* spawned = spawner->Spawn({0.0f, 0.0f, 40.0f});
        EXPECT_EQ(spawned != nullptr, c.spawns);
        // Null alone would not show an object that was taken and then dropped; the count does.
        EXPECT_EQ(PoolOf(*spawner).activeCount(), c.spawns ? 1 : 0);
    }
}

TEST(SpawnerTest, TheInitialDelayCountsFromTheSpawnersCreation) {
    RoundScene scene;
    Spawner* spawner = nullptr;
    scene.Build([&](LevelManager&) {
        spawner = MakeSpawner(scene.world, CrateTemplate(scene.world));
        spawner->InitialDelay = 2.0f;
    });
    // 118 frames are just short of the two seconds and 120 reach them. The refused call in between
    // does not restart the delay.
    scene.world.RunFrames(2 * kFramesPerSecond - 2);
    EXPECT_EQ(spawner->Spawn(glm::vec3(0.0f)), nullptr);
    scene.world.RunFrames(2);
    EXPECT_NE(spawner->Spawn(glm::vec3(0.0f)), nullptr);
}

TEST(SpawnerTest, ASpawnedObjectIsPlacedScaledTurnedAndSwitchedOnWithItsDirectChildren) {
    RoundScene scene;
    Spawner* spawner = nullptr;
    scene.Build([&](LevelManager&) { spawner = MakeSpawner(scene.world, CrateTemplate(scene.world)); });
    scene.world.Frame();
    spawner->MinimumSize = {1.0f, 2.0f, 3.0f};
    spawner->MaximumSize = {1.5f, 2.5f, 3.5f};
    spawner->MinimumRotation = {0.0f, -30.0f, 0.0f};
    spawner->MaximumRotation = {0.0f, 30.0f, 0.0f};

    // The draws in their fixed order: x, y, z of the size, then x, y, z of the rotation.
    Random expected(scene.world.random());
    // These values come from a copy of the world's generator, so drawing them here leaves the
    // spawner's own sequence untouched. One draw more or less in Spawn would shift the results
    // that follow and fail the test.
    const float sx = expected.Range(1.0f, 1.5f), sy = expected.Range(2.0f, 2.5f), sz = expected.Range(3.0f, 3.5f);
    // The x rotation is fixed at 0, but its draw is made and dropped to stay in step, so that the
    // next one matches the y rotation.
    expected.Range(0.0f, 0.0f);
    const float ry = expected.Range(-30.0f, 30.0f);

    int notified = 0;
    // Looking at the free object does not take it: the spawn below gets this same crate. That
    // allows connecting to its signal before it is spawned.
    GameObject* crate = PoolOf(*spawner).GetPooledGameObject();
    auto* poolable = crate->GetComponent<PoolableObject>();
    poolable->OnSpawnComplete.Connect(*poolable, [&](PoolableObject&) { ++notified; });
    ASSERT_EQ(spawner->Spawn({5.0f, 0.0f, 40.0f}), crate);
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_EQ(crate->transform().position(), glm::vec3(5.0f, 0.0f, 40.0f));
    EXPECT_EQ(crate->transform().localScale(), glm::vec3(sx, sy, sz));
    // Angles read back between 0 and 360, so a drawn -30 appears as 330.
    EXPECT_NEAR(crate->transform().eulerAngles().y, ry < 0 ? ry + 360.0f : ry, 1e-3f);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(crate->transform().Find("Coin")->gameObject().activeSelf()) << "a direct child comes back";
    EXPECT_FALSE(crate->transform().Find("Coin/DeepCoin")->gameObject().activeSelf()) << "a grandchild does not";
    EXPECT_FALSE(crate->transform().Find("Plain")->gameObject().activeSelf());

    // Without the activation: no notification and no children.
    crate->transform().Find("Coin")->gameObject().SetActive(false);
    // Recycling frees the crate, so the next spawn gets it again. Its coin was switched off by
    // hand beforehand, because the first spawn had switched it on.
    crate->GetComponent<PoolableObject>()->Recycle();
    ASSERT_EQ(spawner->Spawn({0.0f, 0.0f, 0.0f}, false), crate);
    EXPECT_TRUE(crate->activeSelf());
    // The count stays at 1 from the first spawn.
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(crate->transform().Find("Coin")->gameObject().activeSelf());
}

TEST(SpawnerTest, PreserveRatioDrawsOneFactorFromTheXBoundsOnly) {
    RoundScene scene;
    Spawner* spawner = nullptr;
    // Nothing is recycled in the loop, so the pool needs one crate for each of the 20 spawns.
    scene.Build([&](LevelManager&) { spawner = MakeSpawner(scene.world, CrateTemplate(scene.world), 20); });
    scene.world.Frame();
    spawner->PreserveRatio = true;
    spawner->MinimumSize = {1.0f, 2.0f, 3.0f};
    // The x bounds are both 1, which forces the factor to 1. The y and z bounds start at 2 and 3,
    // so using either of them would show in the scale.
    spawner->MaximumSize = {1.0f, 5.0f, 9.0f};
    for (int i = 0; i < 20; ++i) {
        GameObject* crate = spawner->Spawn(glm::vec3(0.0f));
        ASSERT_NE(crate, nullptr);
        EXPECT_EQ(crate->transform().localScale(), glm::vec3(1.0f));
    }
}

TEST(SpawnerTest, AnObjectThatIsNotPoolableFailsTheSpawnAndStaysOff) {
    RoundScene scene;
    Spawner* spawner = nullptr;
    DistanceSpawner* framed = nullptr;
    scene.Build([&](LevelManager&) {
        spawner = MakeSpawner(scene.world, CrateTemplate(scene.world, false));
        framed = MakeSpawner<DistanceSpawner>(scene.world, CrateTemplate(scene.world, false));
    });
    // The game's state must not matter here: a spawn refused for being out of play would return
    // null before reaching the error.
    spawner->OnlySpawnWhileGameInProgress = false;
    try {
        spawner->Spawn(glm::vec3(0.0f));
        ADD_FAILURE() << "no error";
    } catch (const SpawnError& error) {
        EXPECT_STREQ(error.what(), "Spawner is trying to spawn objects that don't have a PoolableObject component.");
    }
    // The crate must still be off after the error, or the pool would lose it.
    EXPECT_EQ(PoolOf(*spawner).activeCount(), 0);
    EXPECT_EQ(PoolOf(*spawner).GetPooledGameObject()->transform().position(), glm::vec3(0.0f)) << "not placed";

    // The framework's own spawners say so once and stop.
    scene.world.RunFrames(30);
    // The distance spawner handles the error itself and clears Spawning, so 30 frames give one
    // message instead of one per frame.
    EXPECT_EQ(scene.log->Count("don't have a PoolableObject component. Spawning is switched off."), 1);
    EXPECT_FALSE(framed->Spawning);
    EXPECT_EQ(PoolOf(*framed).activeCount(), 0);
}

TEST(SpawnerTest, TheDistanceSpawnerWaitsForTheLastObjectToMoveAGapAway) {
    RoundScene scene;
    DistanceSpawner* spawner = nullptr;
    scene.Build([&](LevelManager&) {
        spawner = MakeSpawner<DistanceSpawner>(scene.world, CrateTemplate(scene.world), 5);
        // Equal bounds take the chance out of the gap, which is then exactly 10.
        spawner->MinimumGap = 10.0f;
        spawner->MaximumGap = 10.0f;
        spawner->transform().SetPosition({0.0f, 0.0f, 50.0f});
    });
    scene.world.Frame();
    ObjectPool& pool = PoolOf(*spawner);
    ASSERT_EQ(pool.activeCount(), 1) << "the first at once";
    std::vector<PoolableObject*> out = scene.world.FindAll<PoolableObject>(); // switched-on ones only
    ASSERT_EQ(out.size(), 1u);
    GameObject* first = &out[0]->gameObject();
    // From the spawner at z = 50 this is 9.5 away, which is too near. At 40 the distance is
    // exactly 10, and that is enough.
    first->transform().SetPosition({0.0f, 0.0f, 40.5f});
    scene.world.Frame();
    EXPECT_EQ(pool.activeCount(), 1);
    first->transform().SetPosition({0.0f, 0.0f, 40.0f});
    scene.world.Frame();
    EXPECT_EQ(pool.activeCount(), 2);
}

TEST(SpawnerTest, TheTimedSpawnerSpawnsAtItsIntervalAndSkipsIntervalsOutOfPlay) {
    RoundScene scene;
    TimedSpawner* spawner = nullptr;
    scene.Build([&](LevelManager&) {
        spawner = MakeSpawner<TimedSpawner>(scene.world, CrateTemplate(scene.world), 10);
        // Equal bounds fix the interval at one second, and the pool of 10 is large enough never to
        // be the reason for a missing spawn.
        spawner->MinimumSpawnTime = 1.0f;
        spawner->MaximumSpawnTime = 1.0f;
    });
    ObjectPool& pool = PoolOf(*spawner);
    // A few frames over three seconds, so that the third spawn does not hang on rounding or on the
    // starting frame.
    scene.world.RunFrames(3 * kFramesPerSecond + 4);
    EXPECT_EQ(pool.activeCount(), 3);
    scene.game->SetStatus(GameStatus::BeforeGameStart);
    scene.world.RunFrames(3 * kFramesPerSecond);
    EXPECT_EQ(pool.activeCount(), 3);
    scene.game->SetStatus(GameStatus::GameInProgress);
    // Three intervals passed while the game was out of play. Had they been saved up, the count
    // would jump to more than 4 here.
    scene.world.RunFrames(kFramesPerSecond + 2);
    EXPECT_EQ(pool.activeCount(), 4) << "one more, nothing saved up";
}

} // namespace
} // namespace lr::test
