#pragma once

#include "app/EffectParticles.h"
#include "app/GlProgram.h"
#include "app/GpuMesh.h"
#include "app/SpriteAtlas.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace lr {

class Mesh;
class World;

// Draws the active scene through its main camera: the sky, the mesh renderers (primitives and generated meshes)
// lit by one sun and an ambient light and faded into the level's fog, translucent meshes sorted back to front
// with a rim that makes them read as shells, sprites (upright ones turn to face the camera, flat ones lie in
// their plane) and the effects as particles.
//
// The scene's coordinates are left-handed and the camera's matrices already map them to GL's clip space, so
// positions need no change; only the winding is mirrored: a scene triangle wound clockwise seen from the front is
// clockwise on the screen, so front faces are the clockwise ones.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the shaders and the shared meshes. Needs a current GL ES 3.0 context.
    bool Initialize(std::string* error);

    // Draws into the bound framebuffer of `size` pixels, which it clears.
    void Draw(World& world, glm::ivec2 size);

    // What the last Draw drew, for the profile.
    struct Counts {
        int meshes = 0;
        int culled = 0;
        int drawCalls = 0;
        int particles = 0;
    };
    const Counts& counts() const { return _counts; }

    const SpriteAtlas& atlas() const { return _atlas; }

private:
    struct Instance {
        float data[GpuMesh::kInstanceFloats];
    };
    struct Generated {
        GpuMesh mesh;
        size_t vertexCount = 0;
        size_t indexCount = 0;
        glm::vec3 firstVertex{0.0f};
        glm::vec4 firstColor{0.0f};
        bool drawable = false;
        int64_t lastUsed = 0;
    };
    struct SpriteVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Blended; // a translucent thing to draw back to front

    const GpuMesh* MeshFor(const Mesh& mesh);
    void DrawSky(const glm::mat4& viewProjection, glm::vec3 sky, glm::vec3 fog);
    void UseMeshProgram(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 fogColor, glm::vec2 fog, float rim);
    void UseSpriteProgram(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 fogColor, glm::vec2 fog,
                          bool additive);
    void DrawQuads(const std::vector<SpriteVertex>& vertices);
    void UploadInstances(const std::vector<Instance>& instances);

    GlProgram _meshProgram;
    GlProgram _skyProgram;
    GlProgram _spriteProgram;
    SpriteAtlas _atlas;
    GLuint _skyVao = 0;
    GLuint _instanceBuffer = 0;
    GLuint _quadVao = 0;
    GLuint _quadBuffer = 0;
    GLuint _quadIndices = 0;
    size_t _quadCapacity = 0; // quads the index buffer covers

    std::map<PrimitiveKind, GpuMesh> _unitShapes;
    std::map<std::tuple<float, float, float>, GpuMesh> _capsules;
    std::unordered_map<const MeshGeometry*, Generated> _generated;
    int64_t _drawNumber = 0;
    Counts _counts;
    std::vector<Particle> _particles; // reused each frame
};

} // namespace lr
