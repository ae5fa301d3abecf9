// Level runs played as a player plays them, through the pointer: riding into traffic once the first enemy is
// beaten, until the game is over, and riding through a line of coins.

#include "app/StateReport.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySpawner.h"
#include "platform/physics/BoxCollider.h"
#include "support/RideFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lr::test {
namespace {

constexpr float kPress = 270.0f;

// Steers the held pointer toward world x `target`, as a player would: a drag from the press point that brings
// the rider there within a few frames and eases off as it gets close. One frame.
void SteerToward(LevelFixture& game, float target) {
    const float pixels = std::clamp((target - game.x()) / game.rider().HorizontalSpeed / 4.0f, -25.0f, 25.0f);
    game.MoveTo(kPress + pixels);
}

// Level 3 (two enemies) without bombs, so that only the traffic hurts.
LevelOptions Level3WithoutBombs() {
    LevelOptions options;
    options.levels = [](nlohmann::json& file) { file["levels"][2]["bombs"] = false; };
    return options;
}

// The first car ahead of the rider still in the traffic, at least `clear` units ahead; null when there is none.
CarCollision* NextCar(LevelFixture& game, float clear) {
    CarCollision* next = nullptr;
    const float z = game.rider().ZPosition() + clear;
    for (CarCollision* car : game.world.FindAll<CarCollision>()) {
        const float carZ = car->transform().position().z;
        if (!car->knockedOut() && carZ > z && (!next || carZ < next->transform().position().z))
            next = car;
    }
    return next;
}

// Once the first of two enemies is beaten the rider can be hurt. Holding and steering into a car costs a heart
// each time ("Player get damage"); the car tumbles off the road and is gone five seconds later. The third hit
// ends the run: the game-over screen opens.
TEST(CrashAndPickupRunTest, AfterTheFirstEnemyTrafficCostsAHeartAPerHitUntilTheGameIsOver) {
    LevelFixture game(Level3WithoutBombs());
    game.OpenLevel(3);
    game.Start();
    EnemySpawner& enemies = *game.world.Singleton<EnemySpawner>();
    GameObject* first = enemies.currentEnemy.get();
    ASSERT_NE(first, nullptr);
    first->GetComponentInChildren<Enemy>()->isDestroyed = true; // as when the rider rides into its zone
    for (int i = 0; i < 600 && (enemies.currentEnemy.get() == first || game.rider().tempImmortal); ++i)
        game.world.Frame();
    ASSERT_NE(enemies.currentEnemy.get(), first) << "the second enemy is out";
    ASSERT_FALSE(game.rider().tempImmortal) << "the first enemy's death ended the immunity";
    // The second enemy is sent off the road: it would knock out the cars ahead before the rider gets to them.
    enemies.currentEnemy->SetActive(false);

    game.Press(kPress);
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE("hit " + std::to_string(hit));
        // Ride on until the immunity of the last hit is over, then go for the next car.
        for (int i = 0; i < 200 && game.rider().tempImmortal; ++i)
            SteerToward(game, game.x());
        // Make for the next car ahead; one that slips by on the other side is let go for the one after.
        Ref<CarCollision> car;
        for (int frames = 0; frames < 1200 && !(car && car->knockedOut()); ++frames) {
            if (!car || car->transform().position().z < game.rider().ZPosition() - 2.0f)
                car = NextCar(game, 6.0f);
            SteerToward(game, car ? car->transform().position().x : game.x());
        }
        ASSERT_TRUE(car && car->knockedOut()) << "the rider caught a car";
        Ref<GameObject> root = &car->transform().parent()->gameObject();
        const double hitAt = game.world.clock().time();
        EXPECT_EQ(game.controller().currentPlayerHealth, 3 - hit);
        EXPECT_EQ(game.log->Count("Player get damage"), hit);

        const glm::quat knockedAt = car->transform().rotation();
        const glm::vec3 flungFrom = car->transform().position();
        game.world.Advance(0.5);
        ASSERT_TRUE(car);
        // Head on, the rider ploughing on scoops the car up and ahead of it; from behind or the side it rolls away.
        const bool tumbles = std::abs(glm::dot(car->transform().rotation(), knockedAt)) < 0.99f;
        const bool flung = glm::distance(car->transform().position(), flungFrom) > 2.0f;
        EXPECT_TRUE(tumbles || flung) << "it is knocked out of the traffic";
        if (hit == 3)
            break;
        // Its chunk may take it sooner, once the rider has left the chunk behind.
        while (root && game.world.clock().time() < hitAt + 5.1)
            SteerToward(game, game.x());
        EXPECT_FALSE(root) << "gone five seconds after the hit at the latest";
    }
    EXPECT_EQ(game.controller().currentPlayerHealth, 0);
    EXPECT_FALSE(game.rider().enabled()) << "the rider died";
    game.world.Advance(1.6);
    EXPECT_TRUE(game.screens().gameOverUI->activeSelf());
    EXPECT_EQ(DescribeState(game.world)["screens"], nlohmann::json::array({"gameOverUI"}));
}

// The first run of `length` coins one spacing apart down one track, in the order the rider meets them.
std::vector<Ref<Coin>> FirstLine(World& world, size_t length) {
    std::map<int, std::vector<Coin*>> tracks; // by world x, in hundredths
    for (Coin* coin : world.FindAll<Coin>())
        tracks[static_cast<int>(std::lround(coin->transform().position().x * 100.0f))].push_back(coin);
    auto z = [](const Coin* coin) { return coin->transform().position().z; };
    std::vector<Ref<Coin>> first;
    for (auto& [track, coins] : tracks) {
        std::sort(coins.begin(), coins.end(), [&](Coin* a, Coin* b) { return z(a) < z(b); });
        size_t run = 1;
        for (size_t i = 1; i < coins.size(); ++i) {
            run = z(coins[i]) - z(coins[i - 1]) < ShippedTuning().pickups.coinSpacing + 0.5f ? run + 1 : 1;
            if (run == length &&
                (first.empty() || z(coins[i + 1 - length]) < first.front()->transform().position().z)) {
                first.assign(coins.begin() + static_cast<long>(i + 1 - length),
                             coins.begin() + static_cast<long>(i + 1));
                break;
            }
        }
    }
    return first;
}

// A line of coins down one track, ridden through while held: every coin is counted, and the state no longer
// lists them among the pickups on the road.
TEST(CrashAndPickupRunTest, RidingThroughALineOfCoinsCountsEveryCoin) {
    // The first seed whose road begins with a line: the layout of the chunks is drawn from the seed.
    std::unique_ptr<RideFixture> game;
    std::vector<Ref<Coin>> line;
    const size_t length = static_cast<size_t>(ShippedTuning().pickups.coinsPerLine);
    for (uint64_t seed = 1; seed <= 30 && line.empty(); ++seed) {
        LevelOptions options = QuietRoad([](World& world) { SetPickupChances(world, 100, -1); });
        options.seed = seed;
        game = std::make_unique<RideFixture>(std::move(options));
        line = FirstLine(game->world, length);
    }
    ASSERT_EQ(line.size(), length) << "a line on the first chunks";
    const float lineX = line.front()->transform().position().x;
    const float lineEnd = line.back()->transform().position().z;
    std::vector<float> lineZ;
    for (const Ref<Coin>& coin : line)
        lineZ.push_back(coin->transform().position().z);

    RideFixture& ride = *game;
    ride.Start();
    ride.Press(kPress);
    int frames = 0;
    while (ride.rider().ZPosition() < lineEnd + 3.0f && frames++ < 1200)
        SteerToward(ride, lineX);
    for (const Ref<Coin>& coin : line)
        EXPECT_TRUE(!coin || !coin->gameObject().GetComponent<BoxCollider>()->enabled()) << "collected";
    EXPECT_GE(ride.controller().coinsCollected, static_cast<int>(length));
    EXPECT_EQ(ride.audio->Count("coin"), ride.controller().coinsCollected) << "one chime a coin";

    int listed = 0;
    const nlohmann::json state = DescribeState(ride.world);
    for (const nlohmann::json& pickup : state["pickups"]) {
        for (float z : lineZ)
            listed +=
                std::abs(pickup["z"].get<float>() - z) < 0.01f && std::abs(pickup["x"].get<float>() - lineX) < 0.01f;
    }
    EXPECT_EQ(listed, 0);
}

} // namespace
} // namespace lr::test
