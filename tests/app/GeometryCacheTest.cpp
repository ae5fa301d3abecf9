#include "app/GeometryCache.h"

#include <gtest/gtest.h>

#include <new>

namespace lr {
namespace {

// Geometry placed in one fixed slot, so that a new mesh can be made at the very address of one that is gone, as
// an allocator is free to do.
struct Slot {
    alignas(MeshGeometry) unsigned char bytes[sizeof(MeshGeometry)];

    std::shared_ptr<const MeshGeometry> Make(float secondX) {
        auto* geometry = new (bytes) MeshGeometry();
        geometry->vertices = {{0, 0, 0}, {secondX, 0, 0}, {0, 1, 0}};
        geometry->indices = {0, 2, 1};
        return std::shared_ptr<const MeshGeometry>(geometry, [](const MeshGeometry* g) { g->~MeshGeometry(); });
    }
};

// What the renderer would upload, reduced to the one number that differs between the meshes.
float SecondX(const MeshGeometry& geometry) {
    return geometry.vertices[1].x;
}

TEST(GeometryCacheTest, ANewMeshWhereAReleasedOneWasGetsItsOwnEntry) {
    GeometryCache<float> cache;
    Slot slot;
    int made = 0;
    auto make = [&](const MeshGeometry& geometry) {
        ++made;
        return SecondX(geometry);
    };

    std::shared_ptr<const MeshGeometry> first = slot.Make(1.0f);
    const MeshGeometry* address = first.get();
    EXPECT_EQ(cache.Get(first, make), 1.0f);
    EXPECT_EQ(cache.Get(first, make), 1.0f); // made once while it lives
    EXPECT_EQ(made, 1);
    first.reset();

    // The same address and the same counts, first vertex and colours: only the data behind them differs.
    std::shared_ptr<const MeshGeometry> second = slot.Make(5.0f);
    ASSERT_EQ(second.get(), address);
    EXPECT_EQ(cache.Get(second, make), 5.0f);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(cache.size(), 1u);
}

TEST(GeometryCacheTest, EntriesOfGeometryThatIsGoneAreForgotten) {
    GeometryCache<float> cache;
    auto make = [](const MeshGeometry& geometry) { return SecondX(geometry); };
    Mesh kept = Mesh::Generated(MeshGeometry{{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {0, 2, 1}, {}, {}, {}});
    Mesh dropped = Mesh::Generated(MeshGeometry{{{0, 0, 0}, {3, 0, 0}, {0, 1, 0}}, {0, 2, 1}, {}, {}, {}});
    Mesh copy = dropped; // a template's copy shares the geometry
    cache.Get(kept.geometryHandle(), make);
    cache.Get(dropped.geometryHandle(), make);
    EXPECT_EQ(cache.size(), 2u);

    dropped = Mesh();
    EXPECT_EQ(cache.ForgetReleased(), 0u); // the copy still holds it
    copy = Mesh();
    EXPECT_EQ(cache.ForgetReleased(), 1u);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.Get(kept.geometryHandle(), make), 2.0f);
}

} // namespace
} // namespace lr
