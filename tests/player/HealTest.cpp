#include "player/Heal.h"

#include "platform/media/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "support/RideFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace lr::test {
namespace {

// The rider's body or its shield takes a heal. With hearts missing the lowest missing one comes back, growing
// to full size in both heart rows; at full health no heart changes. Either way the heal chimes on the rider's
// source and is gone: switched off at once, removed a second later.
TEST(HealTest, AHealBringsBackTheFirstMissingHeartAndIsUsedUpEvenAtFullHealth) {
    struct Case {
        const char* name;
        int hitsBefore;
        bool held;
        float across; // from the rider's way
        int heartsAfter;
    };
    const Case cases[] = {
        {"two hearts missing, the rider takes it", 2, true, 0.0f, 2},
        // Released, beside the rider's way: within the shield's reach, clear of the rider's body.
        {"one heart missing, the shield alone takes it", 1, false, 2.0f, 3},
        {"full health", 0, true, 0.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RideFixture ride;
        ride.StartRiding(c.held);
        for (int i = 0; i < c.hitsBefore; ++i) {
            ride.controller().GetDamage();
            ride.world.Advance(1.0); // each lost heart shrinks away and goes before the next hit
        }
        const int before = ride.controller().currentPlayerHealth;
        ASSERT_EQ(before, 3 - c.hitsBefore);
        Ref<Heal> heal = &ride.PlaceHeal(ride.x() + c.across, 8.0f);
        ride.world.Frame();
        ASSERT_TRUE(heal->healObject->activeSelf()) << "it stayed, so its heart shows";

        ASSERT_TRUE(ride.RunUntil([&] { return !heal || !heal->gameObject().activeSelf(); }, 60));
        const double taken = ride.world.clock().time();
        ASSERT_TRUE(heal) << "switched off, not yet removed";
        EXPECT_EQ(ride.controller().currentPlayerHealth, c.heartsAfter);
        EXPECT_EQ(ride.log->Count("Player healed"), c.hitsBefore > 0 ? 1 : 0);
        EXPECT_EQ(ride.audio->Count("heal"), 1);
        ride.world.Advance(Heal::kHeartGrowSeconds + 0.05);
        UIManager& screens = ride.screens();
        for (int heart = 0; heart < 3; ++heart) {
            SCOPED_TRACE("heart " + std::to_string(heart));
            const bool shown = heart < c.heartsAfter;
            EXPECT_EQ(screens.heartImages[heart]->enabled(), shown);
            EXPECT_EQ(screens.worldHeartSprites[heart]->enabled(), shown);
            if (shown) {
                EXPECT_FLOAT_EQ(Scale(*screens.heartImages[heart]), 1.0f);
                EXPECT_FLOAT_EQ(Scale(*screens.worldHeartSprites[heart]), GameController::kWorldHeartScale);
            }
        }
        while (heal && ride.world.clock().time() < taken + 0.95)
            ride.world.Frame();
        EXPECT_TRUE(heal);
        ride.world.Advance(0.1);
        EXPECT_FALSE(heal) << "removed a second after it was taken";
    }
}

// Released, the rider's body and its shield reach the heal together; it is taken once.
TEST(HealTest, BodyAndShieldTogetherTakeOneHeal) {
    RideFixture ride;
    ride.Start();
    ride.controller().currentPlayerHealth = 1;
    ride.PlaceHeal(ride.x(), 6.0f);
    ride.world.Advance(1.5);
    EXPECT_EQ(ride.controller().currentPlayerHealth, 2);
    EXPECT_EQ(ride.log->Count("Player healed"), 1);
    EXPECT_EQ(ride.audio->Count("heal"), 1);
}

} // namespace
} // namespace lr::test
