#include "enemy/Enemy.h"

#include "enemy/EnemyScene.h"
#include "platform/media/SpriteRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace lr::test {
namespace {

// The enemy's own designer values as its class declares them, on every template of the level.
void ClassDefaults(EnemyWorld& w) {
    const Enemy defaults;
    w.ForEachTemplate([&](Enemy& enemy) {
        enemy.minSpeed = defaults.minSpeed;
        enemy.defaultSpeed = defaults.defaultSpeed;
        enemy.maxSpeed = defaults.maxSpeed;
        enemy.horizontalSpeed = defaults.horizontalSpeed;
        enemy.boostTime = defaults.boostTime;
        enemy.timeBetweenThrowingBombs = defaults.timeBetweenThrowingBombs;
        enemy.timeBetweenBombsSpawn = defaults.timeBetweenBombsSpawn;
    });
}

// Puts the enemy `ahead` units in front of the rider (behind it when negative) for its next frame step.
void PlaceAhead(EnemyWorld& w, float ahead) {
    glm::vec3 at = w.enemy()->transform().position();
    at.z = w.rider().transform().position().z + ahead;
    w.enemy()->transform().SetPosition(at);
}

// Keeps the enemy in one lane: every lane it may pick is that one.
void KeepLane(Enemy& enemy, float lane) {
    enemy.offsets.fill(lane);
    enemy.currentOffset = lane;
}

TEST(EnemyTest, FollowSpeedGoesByHowFarAheadOfTheRiderItIs) {
    EnemyWorld w;
    ClassDefaults(w);
    w.Start();
    struct Case {
        float ahead;
        float speed;
    };
    const Case cases[] = {
        {140.0f, 5.0f}, {90.5f, 5.0f}, {90.0f, 60.0f}, {55.0f, 60.0f}, {20.0f, 60.0f}, {19.5f, 95.0f}, {3.0f, 95.0f},
    };
    for (const Case& c : cases) {
        PlaceAhead(w, c.ahead);
        w.world.Frame();
        EXPECT_EQ(w.enemyFollower().followSpeed, c.speed) << c.ahead << " units ahead";
        EXPECT_FALSE(w.enemy()->isBoosting);
    }
}

TEST(EnemyTest, GettingPastTheEnemyBoostsItAheadForItsBoostTimeAndAgainWhileItStaysBehind) {
    EnemyWorld w;
    ClassDefaults(w);
    w.Start();
    Enemy& enemy = *w.enemy();

    // Behind the rider in every frame: boosted in every frame, the frame that ends one boost starting the next.
    for (int frame = 0; frame < 90; ++frame) {
        PlaceAhead(w, -10.0f);
        w.world.Frame();
        ASSERT_TRUE(enemy.isBoosting) << frame;
        ASSERT_EQ(w.enemyFollower().followSpeed, enemy.boostSpeed) << frame;
    }

    // Far ahead during a boost: the boost keeps its speed to its end, then the far rule takes over.
    PlaceAhead(w, -10.0f);
    w.world.Frame();
    int boosted = 0;
    for (; boosted < 60 && enemy.isBoosting; ++boosted) {
        PlaceAhead(w, 95.0f);
        w.world.Frame();
        if (enemy.isBoosting) {
            ASSERT_EQ(w.enemyFollower().followSpeed, enemy.boostSpeed);
        }
    }
    EXPECT_NEAR(boosted, 30, 1) << "a boost lasts boostTime (0.5 s) of frame time";
    EXPECT_EQ(w.enemyFollower().followSpeed, enemy.minSpeed);
    EXPECT_FLOAT_EQ(enemy.boostTime, enemy.defaultBoostTime);
}

TEST(EnemyTest, EachFrameItClosesItsShareOfTheGapToItsLaneAndTurnsTowardIt) {
    struct Case {
        float horizontalSpeed;
        float rotationSpeed;
        float gapAfterOneFrame;
    };
    const Case cases[] = {
        {1.0f, 10.0f, 0.0f}, // jumps to its lane
        {0.5f, 10.0f, 4.0f}, // halves the gap, whatever the frame time
        {0.0f, 10.0f, 8.0f}, // never moves sideways
        {0.0f, 0.0f, 8.0f},  // and without a turning rate never turns either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("horizontalSpeed " + std::to_string(c.horizontalSpeed));
        EnemyWorld w;
        w.Start();
        Enemy& enemy = *w.enemy();
        KeepLane(enemy, 11.0f);
        enemy.horizontalSpeed = c.horizontalSpeed;
        enemy.rotationSpeed = c.rotationSpeed;
        glm::vec3 at = enemy.transform().position();
        enemy.transform().SetPosition({19.0f, at.y, at.z});
        enemy.transform().SetRotation(glm::quat(1, 0, 0, 0));
        w.world.Frame();
        EXPECT_NEAR(enemy.transform().position().x - 11.0f, c.gapAfterOneFrame, 1e-4f);
        glm::vec3 forward = enemy.transform().forward();
        if (c.rotationSpeed == 0.0f || c.gapAfterOneFrame == 0.0f) {
            EXPECT_NEAR(forward.x, 0.0f, 1e-5f) << "facing straight down the road";
        } else {
            // Its lane lies to its left: it turns that way by a share of rotationSpeed x frame time.
            EXPECT_LT(forward.x, -0.01f);
            EXPECT_GT(forward.x, -0.5f);
        }
        w.RunSeconds(2.0);
        if (c.horizontalSpeed > 0.0f) {
            EXPECT_NEAR(enemy.transform().position().x, 11.0f, 1e-3f);
            EXPECT_NEAR(enemy.transform().forward().z, 1.0f, 1e-3f) << "in its lane it faces down the road";
        }
    }
}

// Records its follower's path and place after the followers have moved and before the frame ends.
class FollowerProbe : public Behaviour {
public:
    Ref<SplineFollower> follower;
    const SplinePath* path = nullptr;
    double percent = -1.0;

protected:
    void OnLateFrame() override {
        if (!follower)
            return;
        path = follower->spline.get();
        percent = follower->percent();
    }
};

TEST(EnemyTest, AtTheEndOfItsPathItTakesTheNextRoadPathAndGoesToItsStartOnceTheFrameIsOver) {
    EnemyWorld w;
    w.Start();
    SplineFollower& follower = w.enemyFollower();
    const SplinePath* second = w.road().chunkComputers[1].get();
    auto* probe = w.world.CreateObject("Probe")->AddComponent<FollowerProbe>();
    probe->follower = &follower;
    w.world.Frame(); // the probe's start

    follower.SetPercent(0.9995);
    w.log->Clear();
    ASSERT_TRUE(w.RunUntil([&] { return w.log->Contains("Go To next Spline"); }, 30));
    EXPECT_EQ(probe->path, second) << "the new path is bound at once";
    EXPECT_EQ(probe->percent, 1.0) << "and the place is kept until the frame is over";
    EXPECT_EQ(follower.spline.get(), second);
    EXPECT_EQ(follower.percent(), 0.0);
    EXPECT_NEAR(w.enemy()->transform().position().z, second->EvaluatePosition(0.0).z, 1e-3f);
    EXPECT_EQ(w.road().chunkComputers.size(), 2u) << "the enemy never lays road";
}

// Thrown back onto the start of the path it has just ridden, the enemy would jump a whole chunk back toward the
// rider: at the end of the last path laid it waits instead, until the rider's next hand-over lays the next one.
TEST(EnemyTest, AtTheEndOfTheLastPathLaidItWaitsForTheRiderToLayTheNext) {
    EnemyWorld w;
    w.Start();
    SplineFollower& follower = w.enemyFollower();
    SplinePath* last = w.road().chunkComputers[1].get();
    follower.spline = last;
    follower.SetPercent(0.9995);
    w.log->Clear();
    ASSERT_TRUE(w.RunUntil([&] { return w.log->Contains("Go To next Spline"); }, 30));
    w.RunSeconds(1.0);
    EXPECT_EQ(follower.spline.get(), last);
    EXPECT_EQ(follower.percent(), 1.0);
    EXPECT_NEAR(w.enemy()->transform().position().z, last->EvaluatePosition(1.0).z, 1e-3f);

    w.follower().SetPercent(0.999); // the rider's own hand-over lays the next path
    ASSERT_TRUE(w.RunUntil([&] { return w.road().chunkComputers.size() == 3u; }, 30));
    SplinePath* laid = w.road().chunkComputers[2].get();
    w.world.Frame();
    EXPECT_EQ(follower.spline.get(), laid);
    EXPECT_LT(follower.percent(), 0.01);
    w.RunSeconds(0.5);
    EXPECT_GT(w.enemy()->transform().position().z, last->EvaluatePosition(1.0).z + 1.0f) << "and rides on";
}

TEST(EnemyTest, ItsStartLineShowsTheFirstLaneInPlainDecimals) {
    EnemyWorld w;
    w.OneTemplate();
    w.Start();
    w.log->Clear();
    for (float lane : {1.76f, -6.5f, 11.0f, -15.0f, 20.0f}) {
        w.ForEachTemplate([&](Enemy& enemy) { enemy.offsets.fill(lane); });
        w.spawner().SpawnEnemy(false);
        w.world.Frame();
        EXPECT_FLOAT_EQ(w.enemy()->currentOffset, lane);
    }
    std::vector<std::string> enemyLines = w.log->lines(); // the ad service starting with the scene aside
    std::erase_if(enemyLines, [](const std::string& line) { return line == "AdMob initialized"; });
    EXPECT_EQ(enemyLines, (std::vector<std::string>{"Spawn new enemy Interceptor", "Current enemy offset: 1.76",
                                                    "Spawn new enemy Interceptor", "Current enemy offset: -6.5",
                                                    "Spawn new enemy Interceptor", "Current enemy offset: 11",
                                                    "Spawn new enemy Interceptor", "Current enemy offset: -15",
                                                    "Spawn new enemy Interceptor", "Current enemy offset: 20"}));
}

TEST(EnemyTest, ItPicksALaneOfItsTableEveryTwoOrThreeSeconds) {
    EnemyWorld w;
    w.Start();
    Enemy& enemy = *w.enemy();
    const double start = w.world.clock().time();
    std::vector<double> changes;
    float lane = enemy.currentOffset;
    while (w.world.clock().time() - start < 60.0) {
        w.world.Frame();
        ASSERT_NE(std::find(enemy.offsets.begin(), enemy.offsets.end(), enemy.currentOffset), enemy.offsets.end());
        if (enemy.currentOffset != lane) {
            changes.push_back(w.world.clock().time() - start);
            lane = enemy.currentOffset;
        }
    }
    ASSERT_GE(changes.size(), 10u);
    for (double at : changes) {
        double whole = std::round(at);
        EXPECT_NEAR(at, whole, 0.02) << "lanes change on whole seconds after the start";
    }
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_GE(changes[i] - changes[i - 1], 1.98);
}

// When the bombs of each volley appear and when the marker shows the bomb, in game seconds after the start step.
struct Volleys {
    std::vector<double> bombs;
    std::vector<std::pair<double, std::string>> marker; // each change of picture
};

Volleys Watch(EnemyWorld& w, double seconds) {
    Volleys seen;
    Enemy& enemy = *w.enemy();
    const double start = w.world.clock().time();
    std::vector<Ref<Bomb>> before;
    std::string picture = enemy.targetImage->sprite;
    while (w.world.clock().time() - start < seconds) {
        w.world.Frame();
        const double at = w.world.clock().time() - start;
        std::vector<Ref<Bomb>> now;
        for (Bomb* bomb : w.world.FindAll<Bomb>()) {
            if (std::none_of(before.begin(), before.end(), [&](const Ref<Bomb>& old) { return old.get() == bomb; }))
                seen.bombs.push_back(at);
            now.emplace_back(bomb);
        }
        before = now;
        if (enemy.targetImage->sprite != picture) {
            picture = enemy.targetImage->sprite;
            seen.marker.emplace_back(at, picture);
        }
    }
    return seen;
}

TEST(EnemyTest, AnEnemyWithBombsThrowsAVolleyOfThreeEveryTenSecondsAndWarnsTwoSecondsAhead) {
    EnemyWorld w(3);
    ClassDefaults(w); // volleys 8 s apart, bombs 1 s apart
    w.Start();
    ASSERT_TRUE(w.enemy()->spawnBombs);
    EXPECT_EQ(w.enemy()->targetImage->sprite, "target");
    Volleys seen = Watch(w, 31.0);

    const std::vector<double> bombs{8, 9, 10, 18, 19, 20, 28, 29, 30};
    ASSERT_EQ(seen.bombs.size(), bombs.size());
    for (size_t i = 0; i < bombs.size(); ++i)
        EXPECT_NEAR(seen.bombs[i], bombs[i], 0.02) << "bomb " << i;
    const std::vector<std::pair<double, std::string>> marker{{6, "bomb"},    {8, "target"}, {16, "bomb"},
                                                             {18, "target"}, {26, "bomb"},  {28, "target"}};
    ASSERT_EQ(seen.marker.size(), marker.size());
    for (size_t i = 0; i < marker.size(); ++i) {
        EXPECT_NEAR(seen.marker[i].first, marker[i].first, 0.04) << "marker change " << i;
        EXPECT_EQ(seen.marker[i].second, marker[i].second) << "marker change " << i;
    }
}

TEST(EnemyTest, AnEnemyWithoutBombsNeverThrowsOneNorWarnsOfOne) {
    EnemyWorld w(1);
    ClassDefaults(w);
    w.Start();
    ASSERT_FALSE(w.enemy()->spawnBombs);
    Volleys seen = Watch(w, 21.0);
    EXPECT_TRUE(seen.bombs.empty());
    EXPECT_TRUE(seen.marker.empty());
}

} // namespace
} // namespace lr::test
