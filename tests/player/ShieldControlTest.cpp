#include "player/ShieldControl.h"

#include "scenes/SceneTuning.h"
#include "support/RideFixture.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

// In the level scenes a press shrinks the shield's bubble away (while the shield is switched off) and the
// release grows it back, in 0.4 seconds each way, to the size it had when the scene started.
TEST(ShieldControlTest, ThePressShrinksTheBubbleAndTheReleaseGrowsItBackToItsStartingSize) {
    RideFixture ride;
    GameObject& bubble = *ride.rider().ImmortalSphereRenderer;
    const float start = bubble.transform().localScale().x;
    ASSERT_FLOAT_EQ(start, SceneTuning::kSphereVisualScale);
    ride.Start();

    ride.Press(270.0f);
    ride.world.Advance(ShieldControl::kScaleSeconds / 2);
    EXPECT_GT(bubble.transform().localScale().x, 0.0f);
    EXPECT_LT(bubble.transform().localScale().x, start);
    ride.world.Advance(ShieldControl::kScaleSeconds / 2 + 0.05);
    EXPECT_FLOAT_EQ(bubble.transform().localScale().x, 0.0f);

    ride.Release();
    EXPECT_TRUE(ride.rider().ImmortalSphere->activeSelf());
    ride.world.Advance(ShieldControl::kScaleSeconds / 2);
    EXPECT_GT(bubble.transform().localScale().x, 0.0f);
    EXPECT_LT(bubble.transform().localScale().x, start);
    ride.world.Advance(ShieldControl::kScaleSeconds / 2 + 0.05);
    EXPECT_EQ(bubble.transform().localScale(), glm::vec3(start)) << "back to its starting size, not to nothing";

    // A tap shorter than the shrink: the bubble grows back from where the shrink had got to.
    ride.Press(270.0f);
    ride.Release();
    ride.world.Advance(ShieldControl::kScaleSeconds + 0.05);
    EXPECT_EQ(bubble.transform().localScale(), glm::vec3(start));
}

} // namespace
} // namespace lr::test
