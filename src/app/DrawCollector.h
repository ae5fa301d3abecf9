#pragma once

#include "app/DrawList.h"
#include "app/EffectParticles.h"

#include <glm/glm.hpp>

#include <unordered_map>
#include <vector>

namespace lr {

class World;

// Gathers what the scene's main camera sees into a DrawList, touching no GL: the level's sky and fog, the mesh
// renderers in view and nearer than the fog's end (grouped by shape, nearest group first; paint apart), the sprites
// (upright ones turn to face the camera, flat ones lie in their plane) and the effects' particles, with everything
// translucent sorted from the farthest to the nearest.
//
// Each frame starts from the world as it is; the lists keep their storage from frame to frame.
class DrawCollector {
public:
    // Used when the scene has no theme (the boot scene).
    static constexpr glm::vec3 kDefaultSky{0.53f, 0.81f, 0.92f};
    static constexpr glm::vec3 kDefaultFog{0.84f, 0.93f, 0.97f};
    static constexpr glm::vec2 kDefaultFogRange{90.0f, 260.0f};
    // Round primitives farther than this from the eye (world units, to their nearest point) are drawn coarse: a
    // tree's crown there is a few dozen pixels across.
    static constexpr float kCoarseDistance = 25.0f;

    // Fills `list` for a frame of `size` pixels. With no camera, or a camera that cannot see (a zero-sized
    // frame, a view that is not finite), the list has no view and only the environment is set.
    void Collect(World& world, glm::ivec2 size, DrawList& list);

private:
    struct ShapeKey {
        int kind = 0;
        const void* geometry = nullptr; // generated meshes: the geometry; capsules: none, their size counts
        glm::vec3 size{0.0f};
        bool mirrored = false;
        bool coarse = false;
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeHash {
        size_t operator()(const ShapeKey& key) const;
    };
    // An opaque instance before it is put with the rest of its batch.
    struct Placed {
        uint32_t batch;
        DrawList::Instance instance;
    };
    // A translucent mesh instance, waiting to be sorted with the quads.
    struct TranslucentMesh {
        const Mesh* mesh;
        bool mirrored;
        DrawList::Instance instance;
    };
    // Something translucent before sorting: a mesh instance, or one quad.
    struct Translucent {
        float distance;
        bool isMesh;
        uint32_t index; // into _translucentMeshes, or the quad's number in _translucentQuads
    };

    void CollectMeshes(World& world, DrawList& list);
    void CollectSprites(World& world, DrawList& list);
    void CollectParticles(World& world, DrawList& list);
    void SortTranslucent(DrawList& list);
    // A quad of a picture at `centre` spanning twice `halfRight` and `halfUp`, its picture's top towards `halfUp`.
    void AddTranslucentQuad(glm::vec3 eye, glm::vec3 centre, glm::vec3 halfRight, glm::vec3 halfUp, glm::vec2 uvMin,
                            glm::vec2 uvMax, glm::vec4 color);

    // The frame's view, kept for the sorting and culling steps.
    glm::vec3 _cameraRight{1, 0, 0};
    glm::vec3 _cameraUp{0, 1, 0};

    // Scratch storage, reused each frame.
    std::unordered_map<ShapeKey, uint32_t, ShapeHash> _batchOf;
    std::vector<DrawList::Batch> _batches;
    std::vector<Placed> _placed;
    std::vector<DrawList::Surface> _surfaces;
    std::vector<DrawList::Instance> _surfaceInstances;
    std::vector<DrawList::Batch> _paint;
    std::vector<DrawList::Instance> _paintInstances;
    std::vector<Translucent> _translucent;
    std::vector<TranslucentMesh> _translucentMeshes;
    std::vector<DrawList::QuadVertex> _translucentQuads;
    std::vector<DrawList::QuadVertex> _glowQuads;
    std::vector<uint32_t> _order; // batches, nearest first
    std::vector<uint32_t> _fill;  // where each batch's next instance goes
    std::vector<Particle> _particles;
};

} // namespace lr
