/*
 * Builds chunk templates of four kinds under twelve seeds each and checks where the random placing
 * put their coins and heals. The coins are sorted by z, split into groups wherever the gap gets
 * too wide, and each group is then judged as a line or an arc. Heals are checked against the
 * oncoming lanes and against the coins of the same chunk. Totals kept over all the chunks show at
 * the end that lines, arcs and heals did turn up.
 */
#include "scenes/PickupBuilder.h"

#include "platform/core/World.h"
#include "platform/spline/SplinePath.h"
#include "player/Coin.h"
#include "player/Heal.h"
#include "scenes/ChunkTemplates.h"
#include "scenes/RoadMesh.h"
#include "scenes/SceneTuning.h"
#include "support/ShippedTuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lr {
namespace {

using T = SceneTuning;

const GameTuning& Tuning() {
    return test::ShippedTuning();
}

// Every chunk kind the levels use, under many seeds: the coins come in groups of a line (one track) or an arc
// (from one track to the next lane but one, moving steadily across), each coin over the road where the rider can
// reach it and clear of the chunk's ends; a heal, where there is one, rides an oncoming lane away from the coins.
TEST(PickupBuilderTest, CoinsLieInLinesAndArcsAlongTheLanesAndHealsInTheOncomingLanes) {
    // Written out here, so the test does not change with the level file: "steep", for one, is 75
    // long with a single hill 6 high.
    const ChunkKind kinds[] = {
        {"flat", 60, 0, 0}, {"rolling", 90, 2, 2.5f}, {"steep", 75, 1, 6}, {"bumpy", 100, 4, 2.4f}};
    // Coins may run along the middle of a lane or along a divider between two lanes, so both count
    // as tracks.
    std::vector<float> tracks = RoadMesh::LaneCentres();
    for (float divider : RoadMesh::LaneDividers())
        tracks.push_back(divider);
    const std::vector<float> lanes = RoadMesh::LaneCentres();
    auto onTrack = [&](float x) {
        return std::any_of(tracks.begin(), tracks.end(), [&](float t) { return std::abs(t - x) < 1e-3f; });
    };
    int lines = 0, arcs = 0, heals = 0;
    for (const ChunkKind& kind : kinds) {
        // The seed goes into the world, so a failing chunk can be built again from the seed named
        // in the trace.
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(kind.name + " seed " + std::to_string(seed));
            World world(seed);
            GameObject* chunk = ChunkTemplates::Make(world, Tuning(), kind, LevelSettings{}, {});
            const SplinePath& path = *chunk->GetComponentInChildren<SplinePath>(true);
            std::vector<Coin*> coins = chunk->GetComponentsInChildren<Coin>(true);
            ASSERT_FALSE(coins.empty());
            // The grouping below reads the gap between neighbours, so it needs the coins in order
            // of z.
            std::sort(coins.begin(), coins.end(), [](Coin* a, Coin* b) {
                return a->transform().localPosition().z < b->transform().localPosition().z;
            });
            for (const Coin* coin : coins) {
                const glm::vec3 at = coin->transform().localPosition();
                EXPECT_EQ(coin->spawnChance, Tuning().pickups.coinChance);
                EXPECT_GE(at.x, Tuning().rider.leftEdgeBorder);
                EXPECT_LE(at.x, Tuning().rider.rightEdgeBorder);
                EXPECT_GE(at.z, T::kPickupsStart - 0.5f);
                EXPECT_LE(at.z, kind.length - T::kPickupsEndMargin + 0.5f);
                // Straight above a point of the road, at the rider's middle.
                const glm::vec3 below(0.0f, at.y - T::kPickupHeight, at.z);
                // The path runs along x 0, so the point under the coin is taken there. Projecting
                // it onto the path and evaluating the result gives the same point back only if it
                // lies on the road.
                EXPECT_LT(glm::distance(path.EvaluatePosition(path.Project(below)), below), 0.01f);
            }
            // Groups, in the order the rider meets them.
            for (size_t first = 0; first < coins.size();) {
                // `end` is one past the group's last coin. Neighbours up to half a unit beyond the
                // normal spacing stay together, so groups must lie further apart than that to be
                // told from each other.
                size_t end = first + 1;
                while (end < coins.size() &&
                       coins[end]->transform().localPosition().z - coins[end - 1]->transform().localPosition().z <
                           Tuning().pickups.coinSpacing + 0.5f)
                    ++end;
                const float from = coins[first]->transform().localPosition().x;
                const float to = coins[end - 1]->transform().localPosition().x;
                EXPECT_TRUE(onTrack(from) && onTrack(to)) << "a group starts and ends on a track";
                // Where a group starts and ends decides what it is: the same x makes a line,
                // another x an arc, and each has its own number of coins.
                if (std::abs(from - to) < 1e-3f) {
                    EXPECT_EQ(end - first, static_cast<size_t>(Tuning().pickups.coinsPerLine));
                    ++lines;
                } else {
                    EXPECT_EQ(end - first, static_cast<size_t>(Tuning().pickups.coinsPerArc));
                    for (size_t i = first + 1; i < end; ++i) {
                        const float step =
                            coins[i]->transform().localPosition().x - coins[i - 1]->transform().localPosition().x;
                        // The product is negative only when a step goes against the whole arc.
                        // From 11 to 2 the whole is -9: a step of -1 gives 9 and passes, a step of
                        // 1 gives -9 and fails. A step of 0 is allowed.
                        EXPECT_GE(step * (to - from), 0.0f) << "an arc moves one way across";
                    }
                    ++arcs;
                }
                first = end;
            }
            for (const Heal* heal : chunk->GetComponentsInChildren<Heal>(true)) {
                ++heals;
                const glm::vec3 at = heal->transform().localPosition();
                EXPECT_EQ(heal->spawnChance, Tuning().pickups.healChance);
                // The oncoming lanes are the first ones in the list, so only that part of it is
                // searched.
                EXPECT_TRUE(std::any_of(lanes.begin(), lanes.begin() + T::kOncomingLanes,
                                        [&](float lane) { return std::abs(lane - at.x) < 1e-3f; }))
                    << "in an oncoming lane, x " << at.x;
                EXPECT_FALSE(heal->healObject->activeSelf()) << "its heart shows once it has rolled to stay";
                for (const Coin* coin : coins) {
                    const glm::vec3 c = coin->transform().localPosition();
                    // A coin crowds the heal only when it is near both across and along the road;
                    // one level with it but in a distant lane is fine.
                    EXPECT_FALSE(std::abs(c.x - at.x) < T::kHealClearance && std::abs(c.z - at.z) < T::kHealClearance)
                        << "a coin crowds the heal";
                }
            }
        }
    }
    EXPECT_GT(lines, 0);
    EXPECT_GT(arcs, 0);
    EXPECT_GT(heals, 0);
    // Four kinds under twelve seeds make 48 chunks.
    EXPECT_LT(heals, 4 * 12) << "heals are rarer than the chunks";
}

} // namespace
} // namespace lr
