#include "player/Coin.h"

#include "platform/media/EffectEmitter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "support/RideFixture.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

// Riding through a coin collects it once: a chime at a random pitch, one more coin for the run, a pop, and the
// coin out of sight and reach at once, gone a second later. Riding back through it meanwhile counts nothing.
TEST(CoinTest, ACoinRiddenThroughCountsOnceAndGoesASecondLater) {
    RideFixture ride;
    ride.Start();
    ride.Press(270.0f);
    Ref<Coin> coin = &ride.PlaceCoin(ride.x(), 8.0f);
    ride.world.Frame();
    auto* trigger = coin->gameObject().GetComponent<BoxCollider>();
    auto* mesh = coin->gameObject().GetComponentInChildren<MeshRenderer>();
    auto* glint = coin->gameObject().GetComponentInChildren<EffectEmitter>();
    ASSERT_TRUE(glint->emitting());

    ASSERT_TRUE(ride.RunUntil([&] { return ride.controller().coinsCollected > 0; }, 60));
    const double collected = ride.world.clock().time();
    EXPECT_EQ(ride.controller().coinsCollected, 1);
    EXPECT_EQ(ride.pops(), 1);
    ASSERT_EQ(ride.audio->Count("coin"), 1);
    EXPECT_GE(ride.audio->plays().back().pitch, 0.9f);
    EXPECT_LE(ride.audio->plays().back().pitch, 1.1f);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(trigger->enabled());
    EXPECT_FALSE(glint->emitting());

    // Back through it, and through it again.
    ride.follower().SetPercent(ride.follower().percent() - 4.0 / ride.firstPath().CalculateLength());
    ride.world.Advance(0.4);
    EXPECT_EQ(ride.controller().coinsCollected, 1) << "counted once";
    EXPECT_EQ(ride.pops(), 1);

    while (coin && ride.world.clock().time() < collected + 0.95)
        ride.world.Frame();
    EXPECT_TRUE(coin) << "its chime rings out";
    ride.world.Advance(0.1);
    EXPECT_FALSE(coin);
}

// Only the rider collects coins: the shield alone passing through one leaves it on the road.
TEST(CoinTest, TheShieldAloneDoesNotCollectACoin) {
    RideFixture ride;
    ride.Start(); // released: the shield is out
    ASSERT_TRUE(ride.rider().ImmortalSphere->activeSelf());
    // Beside the rider's way: within the shield's reach, clear of the rider's body.
    Ref<Coin> coin = &ride.PlaceCoin(ride.x() + 1.6f, 6.0f);
    ride.world.Advance(1.5);
    ASSERT_GT(ride.rider().ZPosition(), coin->transform().position().z + 3.0f) << "the rider went past it";
    EXPECT_EQ(ride.controller().coinsCollected, 0);
    EXPECT_TRUE(coin);
    EXPECT_TRUE(coin->gameObject().GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(ride.audio->Count("coin"), 0);
}

} // namespace
} // namespace lr::test
