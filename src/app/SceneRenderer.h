#pragma once

#include "app/AtlasTexture.h"
#include "app/DrawCollector.h"
#include "app/DrawList.h"
#include "app/GeometryCache.h"
#include "app/GlProgram.h"
#include "app/GpuMesh.h"
#include "app/QuadBatch.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace lr {

class Mesh;
class World;

// Draws the active scene through its main camera: what DrawCollector gathers, submitted to GL. Meshes are lit by
// one sun and a sky/ground ambient and faded into the level's fog; translucent meshes get a rim that makes them
// read as shells; sprites and particles come from the atlas.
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

    // Builds the shaders and the shared meshes and uploads the atlas (painted, with its mip chain, beforehand:
    // SpriteAtlas::PaintWithMipChain). Needs a current GL ES 3.0 context.
    bool Initialize(const std::vector<SpriteAtlas::Image>& atlas, std::string* error);

    // Draws into the bound framebuffer of `size` pixels, which it clears.
    void Draw(World& world, glm::ivec2 size);

    // What the last Draw drew, for the profile.
    const DrawList::Counts& counts() const { return _list.counts; }
    int drawCalls() const { return _drawCalls; }

    GLuint atlasTexture() const { return _atlas.texture(); }
    // The tiled textures, in the order of TiledTextures::Names().
    std::vector<GLuint> tiledTextures() const;

private:
    // A generated mesh's GPU copy; not drawable when the mesh has a problem.
    struct Generated {
        GpuMesh mesh;
        bool drawable = false;
    };

    const GpuMesh* MeshFor(const Mesh& mesh, bool coarse);
    void DrawOpaque();
    void DrawSurfaces();
    void DrawSky();
    void DrawPaint();
    void DrawBlended();
    // Uses a program of the lit mesh shaders and gives it the view, the light and the fog.
    void UseLitProgram(const GlProgram& program);
    void UseMeshProgram(float rim);
    void UseSpriteProgram(bool additive);
    void DrawMeshBatch(const DrawList::Batch& batch);

    GlProgram _meshProgram;
    GlProgram _paintProgram;
    GlProgram _skyProgram;
    GlProgram _spriteProgram;
    GlProgram _surfaceProgram;
    AtlasTexture _atlas;
    std::vector<std::unique_ptr<AtlasTexture>> _tiled; // in the order of TiledTextures::Names()
    std::unique_ptr<QuadBatch> _quads;
    GLuint _instanceBuffer = 0;
    GLuint _skyVao = 0;
    GLuint _skyVertices = 0;
    GLuint _skyIndices = 0;
    std::vector<glm::vec2> _skyCorners; // clip space
    std::vector<bool> _skyAbove;        // per corner: its view ray points above the horizon
    std::vector<uint16_t> _skyCells;    // the triangles drawn this frame

    std::map<PrimitiveKind, GpuMesh> _unitShapes;
    std::map<PrimitiveKind, GpuMesh> _coarseShapes; // the round ones, with fewer faces, for far away
    std::map<std::tuple<float, float, float>, GpuMesh> _capsules;
    GeometryCache<Generated> _generated;
    int64_t _drawNumber = 0;
    int _drawCalls = 0;

    DrawCollector _collector;
    DrawList _list;
};

} // namespace lr
