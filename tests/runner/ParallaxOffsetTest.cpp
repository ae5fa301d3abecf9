/*
 * Tests how ParallaxOffset turns speed into a texture offset and hands it to what it finds on its
 * object, a MeshRenderer or a RawImage. The first test runs half a second without a level manager;
 * the second sets speeds so large that single frames show how the offset wraps.
 */
#include "runner/ParallaxOffset.h"

#include "platform/PlatformServices.h"

#include "platform/framework/RoundScene.h"
#include "platform/media/MeshRenderer.h"
#include "platform/ui/RawImage.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

using Runner::ParallaxOffset;

constexpr int kFramesPerSecond = 60;

TEST(ParallaxOffsetTest, WithoutALevelManagerSpeed300ScrollsOneTextureWidthASecond) {
    World world;
    RegisterPlatformServices(world);
    GameObject* ground = world.CreateObject("Ground");
    auto* renderer = ground->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveKind::Plane));
    auto* scroll = ground->AddComponent<ParallaxOffset>();
    scroll->Speed = 300.0f;
    world.Frame();
    // Measuring from here leaves out whatever the starting frame added; 30 frames then scroll half
    // a width.
    const float start = scroll->offset();
    world.RunFrames(kFramesPerSecond / 2);
    EXPECT_NEAR(scroll->offset() - start, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(renderer->textureOffset.x, scroll->offset());
    EXPECT_FLOAT_EQ(renderer->textureOffset.y, 0.0f);
    EXPECT_EQ(ParallaxOffset::CurrentParallaxOffset.get(), scroll);
}

TEST(ParallaxOffsetTest, AFrameThatWouldCarryTheOffsetFrom09To25Stores15) {
    RoundScene scene;
    ParallaxOffset* scroll = nullptr;
    RawImage* image = nullptr;
    scene.Build([&](LevelManager& level) {
        level.InitialSpeed = 1.0f;
        level.SpeedAcceleration = 0.0f;
        GameObject* backdrop = scene.world.CreateObject("Backdrop");
        image = backdrop->AddComponent<RawImage>("clouds"); // no renderer: the raw image scrolls
        scroll = backdrop->AddComponent<ParallaxOffset>();
        // Dividing by 300 and by 60 frames leaves 0.9, and the level speed of 1 does not change
        // it.
        scroll->Speed = 300.0f * 0.9f * kFramesPerSecond; // 0.9 of a width in one frame
    });
    scene.world.Frame();
    EXPECT_NEAR(scroll->offset(), 0.9f, 1e-4f);
    scroll->Speed = 300.0f * 1.6f * kFramesPerSecond;
    scene.world.Frame();
    // 0.9 + 1.6 = 2.5, and one width is taken off, leaving 1.5. The stored offset can therefore be
    // above 1.
    EXPECT_NEAR(scroll->offset(), 1.5f, 1e-4f) << "one wrap a frame";
    EXPECT_NEAR(image->textureOffset.x, 1.5f, 1e-4f);
}

} // namespace
} // namespace lr::test
