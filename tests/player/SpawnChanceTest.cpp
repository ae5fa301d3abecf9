#include "player/SpawnChance.h"

#include "support/RideFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lr::test {
namespace {

// A roll from 0 to 100 keeps a pickup when it is not above the chance.
TEST(SpawnChanceTest, TheRollKeepsAPickupAsOftenAsItsChanceSays) {
    struct Case {
        int chance;
        int least; // kept, of 10100 rolls
        int most;
    };
    const Case cases[] = {
        {100, 10100, 10100}, {250, 10100, 10100}, {0, 60, 140}, {-1, 0, 0}, {50, 4900, 5300},
    };
    for (const Case& c : cases) {
        Random random(11);
        int kept = 0;
        for (int i = 0; i < 10100; ++i)
            kept += SpawnChance::Kept(random, c.chance);
        EXPECT_GE(kept, c.least) << "chance " << c.chance;
        EXPECT_LE(kept, c.most) << "chance " << c.chance;
    }
}

// Every copy of a chunk rolls its own pickups: with even chances, two copies of one template keep different
// coins; a pickup that is there shows (a heal's heart comes on), one that is not is gone after its first frame.
TEST(SpawnChanceTest, EveryCopyOfAChunkRollsItsPickupsAfresh) {
    RideFixture ride(QuietRoad([](World& world) {
        SetPickupChances(world, 50, 50);
        auto* road = world.FindFirst<ChunkGenerator>(true);
        road->chunks.resize(1); // every chunk a copy of one template
    }));
    ASSERT_EQ(ride.road().chunkComputers.size(), 2u);
    auto keptCoins = [&](int chunk) {
        std::set<int> kept; // by place along the chunk
        GameObject& copy = ride.road().chunkComputers[chunk]->transform().parent()->gameObject();
        for (Coin* coin : copy.GetComponentsInChildren<Coin>(true))
            kept.insert(static_cast<int>(coin->transform().localPosition().z * 10.0f) * 1000 +
                        static_cast<int>(coin->transform().localPosition().x * 10.0f));
        return kept;
    };
    const GameObject& chunkTemplate = *ride.road().chunks[0];
    const size_t placed = chunkTemplate.GetComponentsInChildren<Coin>(true).size();
    ASSERT_GT(placed, 5u);
    ride.world.Frame(); // the rolls are over and the losers gone
    const std::set<int> first = keptCoins(0), second = keptCoins(1);
    EXPECT_GT(first.size(), 0u);
    EXPECT_LT(first.size(), placed);
    EXPECT_NE(first, second);

    for (Heal* heal : ride.world.FindAll<Heal>(true))
        EXPECT_TRUE(heal->healObject->activeSelf()) << "a heal that is there shows its heart";
}

} // namespace
} // namespace lr::test
