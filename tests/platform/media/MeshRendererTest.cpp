/*
 * Checks the world bounds of mesh and sprite renderers and the handling of generated geometry,
 * good and bad. Geometry passes through `Mesh::Generated` before a renderer takes it, and a mesh
 * that cannot be drawn is logged under its object's name.
 */
#include "platform/media/MeshRenderer.h"

#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/media/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

TEST(MeshRendererTest, BoundsFollowTheObjectsPose) {
    World world(1);
    GameObject* car = world.CreateObject("Car");
    car->transform().SetPosition({2, 0, 10});
    car->transform().SetEulerAngles({0, 90, 0});
    auto* body = car->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveKind::Box, {2, 1, 4}));
    MeshBounds bounds = body->bounds();
    EXPECT_NEAR(bounds.min.x, 0.0f, 1e-5f); // turned a quarter: 4 long across x
    EXPECT_NEAR(bounds.max.x, 4.0f, 1e-5f);
    EXPECT_NEAR(bounds.min.z, 9.0f, 1e-5f);
    EXPECT_NEAR(bounds.max.z, 11.0f, 1e-5f);

    GameObject* heart = world.CreateObject("Heart");
    heart->transform().SetLocalScale({2, 2, 2});
    // The 1 by 0.5 sprite doubles to 2 by 1 under the object's scale and stays flat in z.
    MeshBounds sprite = heart->AddComponent<SpriteRenderer>("heart", glm::vec2(1.0f, 0.5f))->bounds();
    EXPECT_EQ(sprite.size(), glm::vec3(2.0f, 1.0f, 0.0f));
}

TEST(MeshRendererTest, AMeshThatCannotBeDrawnIsReportedByObject) {
    World world(1);
    auto log = std::make_shared<CaptureSink>();
    world.log().AddSink(log);
    MeshGeometry road;
    road.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow indices 0 to 2, so the 3 in the last place is out of range.
    road.indices = {0, 2, 3};
    auto* renderer = world.CreateObject("Chunk")->AddComponent<MeshRenderer>(Mesh::Generated(road));
    EXPECT_FALSE(renderer->drawable());
    EXPECT_TRUE(
        log->Contains("MeshRenderer on Chunk: its mesh cannot be drawn: index 2 is 3 but there are only 3 vertices"));

    // Supplies no normals, so the three found below were computed by `Mesh::Generated`, one per
    // vertex.
    road.indices = {0, 2, 1};
    Mesh good = Mesh::Generated(road);
    EXPECT_EQ(good.Problem(), "");
    EXPECT_EQ(good.geometry()->normals.size(), 3u);
    EXPECT_NEAR(good.geometry()->normals[0].y, 1.0f, 1e-6f); // clockwise from above faces up
}

} // namespace
} // namespace lr
