#include "app/DrawCollector.h"

#include "app/SpriteAtlas.h"
#include "app/TiledTextures.h"
#include "platform/core/World.h"
#include "platform/media/Camera.h"
#include "platform/media/EffectEmitter.h"
#include "platform/media/LevelTheme.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace lr {
namespace {

// A world with a camera at the origin looking along +z, and helpers to put things in front of it.
struct Scene {
    World world{1};
    DrawCollector collector;
    DrawList list;

    Scene() { world.CreateObject("Camera")->AddComponent<Camera>(); }

    MeshRenderer* Mesh(glm::vec3 at, lr::Mesh mesh, glm::vec4 color = glm::vec4(1.0f), glm::vec3 scale = glm::vec3(1)) {
        GameObject* object = world.CreateObject("Mesh");
        object->transform().SetPosition(at);
        object->transform().SetLocalScale(scale);
        return object->AddComponent<MeshRenderer>(std::move(mesh), color);
    }
    MeshRenderer* Box(glm::vec3 at, glm::vec4 color = glm::vec4(1.0f)) {
        return Mesh(at, Mesh::Primitive(PrimitiveKind::Box), color);
    }
    SpriteRenderer* Sprite(glm::vec3 at, const char* picture = "heart") {
        GameObject* object = world.CreateObject("Sprite");
        object->transform().SetPosition(at);
        return object->AddComponent<SpriteRenderer>(picture);
    }
    void Collect(glm::ivec2 size = {540, 960}) { collector.Collect(world, size, list); }
};

lr::Mesh Triangle() {
    MeshGeometry geometry;
    geometry.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    geometry.indices = {0, 2, 1};
    return lr::Mesh::Generated(geometry);
}

TEST(DrawCollectorTest, MeshesOutOfViewOrPastTheFogAreLeftOutAndCounted) {
    Scene scene;
    scene.Box({0, 0, 10});                                       // in view
    scene.Box({0, 0, -10});                                      // behind the camera
    scene.Box({400, 0, 10});                                     // far off to the side
    scene.Box({0, 0, DrawCollector::kDefaultFogRange.y + 5.0f}); // hidden by the fog
    scene.Mesh({0, 0, 5}, lr::Mesh());                           // nothing to draw
    MeshGeometry broken;
    broken.vertices = {{0, 0, 0}};
    broken.indices = {0, 1, 2};
    scene.Mesh({0, 0, 5}, lr::Mesh::Generated(broken)); // indices past its vertices
    scene.Box({0, 0, 12})->SetEnabled(false);
    scene.Collect();

    ASSERT_TRUE(scene.list.hasView);
    EXPECT_EQ(scene.list.counts.meshes, 1);
    EXPECT_EQ(scene.list.counts.culled, 3);
    ASSERT_EQ(scene.list.opaque.size(), 1u);
    EXPECT_EQ(scene.list.opaque[0].count, 1u);
    EXPECT_NEAR(scene.list.instances[0].model[3].z, 10.0f, 1e-5f);
}

TEST(DrawCollectorTest, OpaqueMeshesAreBatchedByShapeAndWindingNearestBatchFirst) {
    Scene scene;
    lr::Mesh road = Triangle();
    scene.Box({0, 0, 30});
    scene.Mesh({0, 0, 8}, road);
    scene.Box({1, 0, 20});
    scene.Mesh({0, 0, 40}, road);       // a copy of the same geometry shares its batch
    scene.Mesh({0, 0, 50}, Triangle()); // the same numbers, another geometry
    scene.Mesh({0, 0, 6}, lr::Mesh::Primitive(PrimitiveKind::Box), glm::vec4(1), {-1, 1, 1}); // mirrored
    scene.Mesh({0, 0, 15}, lr::Mesh::Primitive(PrimitiveKind::Box, {2, 2, 2})); // a box of another size: same shape
    scene.Mesh({0, 0, 16}, lr::Mesh::Primitive(PrimitiveKind::Capsule, {1, 2, 1}));
    scene.Mesh({0, 0, 17}, lr::Mesh::Primitive(PrimitiveKind::Capsule, {1, 3, 1})); // capsules differ by size
    scene.Collect();

    const DrawList& list = scene.list;
    ASSERT_EQ(list.opaque.size(), 6u);
    EXPECT_EQ(list.counts.meshes, 9);
    std::set<uint32_t> covered;
    float nearest = 0.0f;
    for (const DrawList::Batch& batch : list.opaque) {
        EXPECT_GE(batch.nearest, nearest); // nearest first
        nearest = batch.nearest;
        for (uint32_t i = batch.first; i < batch.first + batch.count; ++i)
            EXPECT_TRUE(covered.insert(i).second) << "instance " << i << " in two batches";
    }
    EXPECT_EQ(covered.size(), list.instances.size());

    // The mirrored box is nearest, alone; the three plain boxes share a batch, each with its own size.
    EXPECT_TRUE(list.opaque[0].mirrored);
    EXPECT_EQ(list.opaque[0].count, 1u);
    const DrawList::Batch& roads = list.opaque[1];
    EXPECT_EQ(roads.mesh->geometry(), road.geometry());
    EXPECT_EQ(roads.count, 2u);
    auto boxes = std::find_if(list.opaque.begin(), list.opaque.end(), [](const DrawList::Batch& b) {
        return b.mesh->kind() == PrimitiveKind::Box && !b.mirrored;
    });
    ASSERT_NE(boxes, list.opaque.end());
    ASSERT_EQ(boxes->count, 3u);
    std::multiset<float> scales;
    for (uint32_t i = boxes->first; i < boxes->first + boxes->count; ++i)
        scales.insert(list.instances[i].model[0].x);
    EXPECT_EQ(scales, (std::multiset<float>{1.0f, 1.0f, 2.0f}));
}

// Far from the eye a round primitive is drawn with fewer faces: spheres and cylinders past the coarse distance go
// in batches of their own, marked coarse; near ones, and shapes with no coarse detail, stay in full.
TEST(DrawCollectorTest, FarSpheresAndCylindersAreDrawnCoarse) {
    Scene scene;
    const float far = DrawCollector::kCoarseDistance + 10.0f;
    for (PrimitiveKind kind : {PrimitiveKind::Sphere, PrimitiveKind::Cylinder, PrimitiveKind::Box}) {
        scene.Mesh({0, 0, 10}, lr::Mesh::Primitive(kind));
        scene.Mesh({1, 0, far}, lr::Mesh::Primitive(kind));
        scene.Mesh({-1, 0, far + 5}, lr::Mesh::Primitive(kind));
    }
    scene.Collect();
    std::map<std::pair<PrimitiveKind, bool>, uint32_t> counts; // instances by kind and coarseness
    for (const DrawList::Batch& batch : scene.list.opaque)
        counts[{batch.mesh->kind(), batch.coarse}] += batch.count;
    EXPECT_EQ(scene.list.opaque.size(), 5u);
    EXPECT_EQ(counts, (std::map<std::pair<PrimitiveKind, bool>, uint32_t>{{{PrimitiveKind::Sphere, false}, 1},
                                                                          {{PrimitiveKind::Sphere, true}, 2},
                                                                          {{PrimitiveKind::Cylinder, false}, 1},
                                                                          {{PrimitiveKind::Cylinder, true}, 2},
                                                                          {{PrimitiveKind::Box, false}, 3}}));
}

// A model with a plainer version is drawn as that past its distance, its copies near and far in a batch each; one
// whose plainer version cannot be drawn stays itself at any distance.
TEST(DrawCollectorTest, FarModelsAreDrawnInTheirPlainerVersion) {
    auto geometry = [](int triangles) {
        MeshGeometry g;
        for (int i = 0; i < triangles; ++i) {
            const float x = static_cast<float>(i);
            const uint32_t first = static_cast<uint32_t>(g.vertices.size());
            g.vertices.insert(g.vertices.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
            g.indices.insert(g.indices.end(), {first, first + 2, first + 1});
        }
        return g;
    };
    MeshGeometry broken;
    broken.vertices = {{0, 0, 0}};
    broken.indices = {0, 1, 2};
    const lr::Mesh car = lr::Mesh::Generated(geometry(6), geometry(2), 30.0f);
    const lr::Mesh odd = lr::Mesh::Generated(geometry(5), broken, 30.0f);
    ASSERT_NE(car.farDetail(), nullptr);
    Scene scene;
    for (float z : {10.0f, 50.0f, 60.0f}) {
        scene.Mesh({0, 0, z}, car);
        scene.Mesh({-3, 0, z}, odd);
    }
    scene.Collect();
    std::map<size_t, uint32_t> instances; // by the drawn geometry's index count
    for (const DrawList::Batch& batch : scene.list.opaque)
        instances[batch.mesh->geometry()->indices.size()] += batch.count;
    EXPECT_EQ(instances, (std::map<size_t, uint32_t>{{18, 1}, {6, 2}, {15, 3}}));
}

TEST(DrawCollectorTest, TranslucentThingsGoFarthestFirstWithQuadsInRunsAndGlowsLast) {
    Scene scene;
    scene.Sprite({0, 0, 40});
    scene.Sprite({0, 0, 35});
    scene.Box({0, 0, 20}, {1, 1, 1, 0.5f}); // a shell between the sprites
    scene.Sprite({0, 0, 10});
    scene.Sprite({0, 0, -10}); // behind the camera
    GameObject* spark = scene.world.CreateObject("Spark");
    spark->transform().SetPosition({0, 0, 15});
    spark->AddComponent<EffectEmitter>("lightning");
    scene.Collect();

    const DrawList& list = scene.list;
    ASSERT_EQ(list.blended.size(), 3u);
    EXPECT_EQ(list.blended[0].mesh.mesh, nullptr);
    EXPECT_EQ(list.blended[0].quadCount, 2u); // the two far sprites, as one run
    ASSERT_NE(list.blended[1].mesh.mesh, nullptr);
    EXPECT_EQ(list.blended[1].mesh.count, 1u);
    EXPECT_NEAR(list.instances[list.blended[1].mesh.first].tint.a, 0.5f, 1e-6f);
    EXPECT_EQ(list.blended[2].firstQuad, 2u);
    EXPECT_EQ(list.counts.sprites, 3);
    EXPECT_TRUE(list.opaque.empty());

    // The far sprite's quad comes first, and the lightning's glows after every translucent quad.
    EXPECT_NEAR(list.quads[0].position.z, 40.0f, 1e-4f);
    EXPECT_GT(list.counts.particles, 0);
    EXPECT_GT(list.glowQuadCount, 0u);
    EXPECT_EQ(list.firstGlowQuad, 3u);
    EXPECT_EQ(list.quads.size(), (list.firstGlowQuad + list.glowQuadCount) * 4);
}

TEST(DrawCollectorTest, SpritesShowTheirPictureAndFlippedOnesMirrorIt) {
    Scene scene;
    SpriteRenderer* heart = scene.Sprite({0, 0, 10});
    scene.Collect();
    SpriteAtlas::Region region = *SpriteAtlas::Find("heart");
    ASSERT_EQ(scene.list.quads.size(), 4u);
    EXPECT_EQ(scene.list.quads[0].uv, glm::vec2(region.uvMin.x, region.uvMax.y)); // bottom left
    EXPECT_EQ(scene.list.quads[2].uv, glm::vec2(region.uvMax.x, region.uvMin.y)); // top right

    heart->flipX = true;
    heart->sprite = "no such picture"; // a plain quad
    scene.Collect();
    SpriteAtlas::Region white = SpriteAtlas::White();
    EXPECT_EQ(scene.list.quads[0].uv, glm::vec2(white.uvMax.x, white.uvMax.y));
    heart->sprite = "heart";
    scene.Collect();
    EXPECT_EQ(scene.list.quads[0].uv, glm::vec2(region.uvMax.x, region.uvMax.y));
}

TEST(DrawCollectorTest, TheThemeSetsSkyAndFogAndABadFogRangeFallsBack) {
    Scene scene;
    scene.Collect();
    EXPECT_EQ(scene.list.sky, DrawCollector::kDefaultSky);
    EXPECT_EQ(scene.list.fog, DrawCollector::kDefaultFogRange);

    auto* theme = scene.world.CreateObject("Theme")->AddComponent<LevelTheme>();
    theme->sky = {0.1f, 0.2f, 0.3f, 1.0f};
    theme->fog = {0.4f, 0.5f, 0.6f, 1.0f};
    theme->fogStart = 10.0f;
    theme->fogEnd = 20.0f;
    scene.Box({0, 0, 25}); // past this theme's fog
    scene.Collect();
    EXPECT_EQ(scene.list.sky, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(scene.list.fogColor, glm::vec3(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(scene.list.fog, glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(scene.list.counts.culled, 1);

    theme->fogEnd = 5.0f; // ends before it starts
    scene.Collect();
    EXPECT_EQ(scene.list.fog, DrawCollector::kDefaultFogRange);
}

TEST(DrawCollectorTest, MeshesWithAMaterialOfTheirOwnAreSurfacesDrawnAfterTheBatches) {
    Scene scene;
    scene.Box({0, 0, 10});
    MeshRenderer* track = scene.Mesh({0, -1, 20}, lr::Mesh::Primitive(PrimitiveKind::Plane));
    track->texture = "track";
    track->textureScale = {12.5f, 1.0f};
    track->textureOffset = {0.4f, 0.0f};
    MeshRenderer* stream = scene.Mesh({2, -1, 20}, lr::Mesh::Primitive(PrimitiveKind::Plane));
    stream->shader = Renderer::Shader::Water; // its texture is the water's
    stream->SetFloat("_FlowSpeedY", 1.5f);
    MeshRenderer* unknown = scene.Mesh({-2, 0, 10}, lr::Mesh::Primitive(PrimitiveKind::Box));
    unknown->texture = "marble"; // not a texture the renderer knows: its colour alone, with the other boxes
    scene.world.clock().SetTimeScale(1.0f);
    scene.world.RunFrames(30);
    scene.Collect();

    ASSERT_EQ(scene.list.opaque.size(), 1u);
    EXPECT_EQ(scene.list.opaque[0].count, 2u);
    ASSERT_EQ(scene.list.surfaces.size(), 2u);
    const DrawList::Surface& first = scene.list.surfaces[0];
    EXPECT_EQ(first.texture, *TiledTextures::Find("track"));
    EXPECT_EQ(first.textureScale, glm::vec2(12.5f, 1.0f));
    EXPECT_EQ(first.textureOffset, glm::vec2(0.4f, 0.0f));
    EXPECT_FALSE(first.water);
    const DrawList::Surface& second = scene.list.surfaces[1];
    EXPECT_EQ(second.texture, *TiledTextures::Find("water"));
    EXPECT_TRUE(second.water);
    EXPECT_FLOAT_EQ(second.flowSpeed, 1.5f);
    EXPECT_NEAR(scene.list.time, 0.5f, 1e-4f) << "the flow runs in game time";
    // Each surface's one instance comes after the batches'.
    EXPECT_EQ(first.mesh.first, 2u);
    EXPECT_EQ(second.mesh.first, 3u);
    EXPECT_NEAR(scene.list.instances[second.mesh.first].model[3].x, 2.0f, 1e-5f);
}

// Paint (a mesh with edges to smooth) is drawn apart, over the road, after the opaque batches and the surfaces
// and before anything translucent, even when its renderer is tinted see-through.
TEST(DrawCollectorTest, PaintIsDrawnApartAfterTheSurfacesAndBeforeTheTranslucent) {
    Scene scene;
    scene.Box({0, 0, 10});
    scene.Mesh({0, -1, 20}, lr::Mesh::Primitive(PrimitiveKind::Plane))->texture = "track";
    scene.Box({0, 0, 30}, {1, 1, 1, 0.5f});
    MeshGeometry line;
    line.vertices = {{-0.25f, 0, 0}, {-0.25f, 0, 3}, {0.25f, 0, 0}, {0.25f, 0, 3}};
    line.indices = {0, 1, 2, 2, 1, 3};
    line.edges = {{-0.25f, 0.1f}, {-0.25f, 0.1f}, {0.25f, 0.1f}, {0.25f, 0.1f}};
    scene.Mesh({1, -1, 15}, lr::Mesh::Generated(line));
    scene.Mesh({-1, -1, 15}, lr::Mesh::Generated(line), {1, 1, 1, 0.5f});
    MeshGeometry torn = line; // an edge short: a mesh with a problem is not drawn at all
    torn.edges.pop_back();
    scene.Mesh({0, -1, 15}, lr::Mesh::Generated(torn));
    scene.Collect();

    const DrawList& list = scene.list;
    ASSERT_EQ(list.opaque.size(), 1u);
    ASSERT_EQ(list.surfaces.size(), 1u);
    ASSERT_EQ(list.paint.size(), 2u);
    ASSERT_EQ(list.blended.size(), 1u);
    EXPECT_EQ(list.paint[0].count, 1u);
    EXPECT_EQ(list.paint[0].first, 2u); // after the box's and the surface's instances
    EXPECT_EQ(list.paint[1].first, 3u);
    EXPECT_NEAR(list.instances[list.paint[0].first].model[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(list.instances[list.paint[1].first].tint.a, 0.5f, 1e-6f);
    EXPECT_EQ(list.blended[0].mesh.first, 4u);
    EXPECT_EQ(list.counts.meshes, 5);
}

TEST(DrawCollectorTest, WithoutACameraOrPixelsThereIsNoViewButStillAnEnvironment) {
    Scene scene;
    scene.Box({0, 0, 10});
    scene.Collect({0, 960});
    EXPECT_FALSE(scene.list.hasView);
    EXPECT_TRUE(scene.list.opaque.empty());
    EXPECT_EQ(scene.list.fogColor, DrawCollector::kDefaultFog);

    World empty(1);
    empty.CreateObject("Thing")->AddComponent<MeshRenderer>(lr::Mesh::Primitive(PrimitiveKind::Box));
    scene.collector.Collect(empty, {540, 960}, scene.list);
    EXPECT_FALSE(scene.list.hasView);
    EXPECT_TRUE(scene.list.instances.empty());
}

} // namespace
} // namespace lr
