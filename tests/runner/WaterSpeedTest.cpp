/*
 * Rides one river strip at several level speeds and reads back the flow speed that WaterSpeed
 * hands to the strip's mesh renderer. The expected flow is linear and unclamped: minimum + (speed
 * - initial) / (maximum - initial) * (maximum flow - minimum flow). At 60 on a 10..30 range that
 * is 0.5 + 2.5 * 2 = 5.5.
 */
#include "runner/WaterSpeed.h"

#include "platform/framework/RoundScene.h"
#include "platform/media/MeshRenderer.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

using Runner::WaterSpeed;

TEST(WaterSpeedTest, TheFlowFollowsTheLevelSpeedInAStraightLinePastBothEnds) {
    struct Case {
        float initialSpeed;
        float maximumSpeed;
        float levelSpeed;
        float flow;
    };
    const Case cases[] = {
        {10.0f, 30.0f, 10.0f, 0.5f},                              // at the initial speed, the minimum flow
        {10.0f, 30.0f, 30.0f, 2.5f},                              // at the maximum speed, the maximum flow
        {10.0f, 30.0f, 20.0f, 1.5f},                              // halfway, the mean
        {10.0f, 30.0f, 60.0f, 5.5f},                              // a speed-up past the maximum flows faster still
        {10.0f, 30.0f, 0.0f, -0.5f}, {20.0f, 20.0f, 20.0f, 0.5f}, // no speed range: the minimum flow
        {20.0f, 20.0f, 45.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.initialSpeed << ".." << c.maximumSpeed << " at " << c.levelSpeed);
        RoundScene scene;
        MeshRenderer* water = nullptr;
        scene.Build([&](LevelManager& level) {
            level.InitialSpeed = c.initialSpeed;
            level.MaximumSpeed = c.maximumSpeed;
            GameObject* strip = scene.world.CreateObject("River");
            water = strip->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveKind::Plane));
            auto* flow = strip->AddComponent<WaterSpeed>();
            flow->MinimumWaterSpeed = 0.5f;
            flow->MaximumWaterSpeed = 2.5f;
        });
        // One frame passes before the speed is changed, so the reading shows that the flow follows
        // later changes and not just the starting speed.
        scene.world.Frame();
        // Without acceleration the speed set next is still exact when the second frame computes
        // the flow from it.
        scene.level->SpeedAcceleration = 0.0f;
        scene.level->SetSpeed(c.levelSpeed);
        scene.world.Frame();
        EXPECT_NEAR(water->GetFloat(WaterSpeed::kFlowSpeedProperty, -100.0f), c.flow, 1e-4f);
    }
}

} // namespace
} // namespace lr::test
