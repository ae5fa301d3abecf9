#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace lr {

class Mesh;

// What one frame of the scene draws, gathered from the world with no GL in sight (see DrawCollector), in the
// order the renderer submits it:
//   1. the opaque meshes, one batch per shape and winding, nearest batch first so that the depth test spares
//      the pixels behind them, then the surfaces with a material of their own (a tiled texture, or water), one
//      by one;
//   2. the sky, where nothing else was drawn;
//   3. the paint on the road (meshes with MeshGeometry::edges), blended over it with its edges smoothed;
//   4. translucent meshes and quads (sprites, smoke, dust) from the farthest to the nearest;
//   5. the glowing particles, added on top.
// Pointers to meshes are to the mesh renderers' own meshes: the list is good until the world changes.
struct DrawList {
    // One placement of a mesh, laid out as the mesh shader reads it: 29 floats.
    struct Instance {
        glm::mat4 model{1.0f};
        glm::mat3 normal{1.0f}; // the model's inverse transpose, for the normals
        glm::vec4 tint{1.0f};
    };

    // A run of `count` instances of one shape, from `first` in `instances`.
    struct Batch {
        const Mesh* mesh = nullptr;
        bool mirrored = false; // a negative scale turns the winding round
        bool coarse = false;   // far from the eye: a round primitive drawn with fewer faces
        uint32_t first = 0;
        uint32_t count = 0;
        float nearest = 0.0f; // world units from the eye to the nearest instance
    };

    // A corner of a quad, in world space.
    struct QuadVertex {
        glm::vec3 position{0.0f};
        glm::vec2 uv{0.0f};
        glm::vec4 color{1.0f};
    };

    // Translucent work in drawing order: either one mesh instance (a batch of one) or a run of quads.
    struct Blended {
        Batch mesh;             // mesh.mesh is null for quads
        uint32_t firstQuad = 0; // in `quads`
        uint32_t quadCount = 0;
    };

    // A mesh with a material of its own: a tiled texture (TiledTextures), mapped by the mesh's own x and z (a
    // plane's width and length) from 0 to `textureScale` and moved by `textureOffset`, or water (its texture is
    // "water" unless it names another), whose texture also flows along its height at `flowSpeed` texture heights
    // per game second. Drawn opaque.
    struct Surface {
        Batch mesh;      // a batch of one, its instance after the opaque batches' in `instances`
        int texture = 0; // into TiledTextures::Names()
        glm::vec2 textureScale{1.0f};
        glm::vec2 textureOffset{0.0f};
        bool water = false;
        float flowSpeed = 0.0f;
    };

    struct Counts {
        int meshes = 0;    // mesh instances drawn
        int culled = 0;    // mesh renderers left out: outside the view or past the fog
        int sprites = 0;   // sprites drawn
        int particles = 0; // effect particles drawn
    };

    // The view: whether there is anything to draw through, and the camera.
    bool hasView = false;
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};

    // The environment: the sky's colour, the fog's colour and where it starts and ends (world units).
    glm::vec3 sky{0.0f};
    glm::vec3 fogColor{0.0f};
    glm::vec2 fog{0.0f};

    float time = 0.0f; // game seconds, for the water's flow

    // The opaque batches' instances, the surfaces', the paint's, then the translucent meshes'.
    std::vector<Instance> instances;
    std::vector<Batch> opaque;
    std::vector<Surface> surfaces;
    std::vector<Batch> paint;      // batches of one
    std::vector<QuadVertex> quads; // four corners a quad: the translucent ones, then the glowing ones
    std::vector<Blended> blended;
    uint32_t firstGlowQuad = 0;
    uint32_t glowQuadCount = 0;
    Counts counts;

    // Empties the lists, keeping their storage for the next frame.
    void Clear() {
        hasView = false;
        instances.clear();
        opaque.clear();
        surfaces.clear();
        paint.clear();
        quads.clear();
        blended.clear();
        firstGlowQuad = glowQuadCount = 0;
        counts = {};
    }
};

static_assert(sizeof(DrawList::Instance) == 29 * sizeof(float), "the mesh shader reads 29 floats an instance");
static_assert(sizeof(DrawList::QuadVertex) == 9 * sizeof(float), "the sprite shader reads 9 floats a corner");

} // namespace lr
