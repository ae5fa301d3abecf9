/*
 * Turns the active scene into GL draw calls, one frame at a time. Draw has the collector fill
 * _list, uploads its instances and quads once, and then runs the passes, which read ranges of
 * those buffers. The passes share GL state and lean on what earlier ones left in the depth buffer,
 * so their order matters. Initialize must have succeeded before the first Draw, since it creates
 * the programs, shapes and buffers used here.
 */
#include "app/SceneRenderer.h"

#include "app/PrimitiveShapes.h"
#include "app/Shaders.h"
#include "app/TiledTextures.h"
#include "platform/media/Mesh.h"

#include <glm/gtc/type_ptr.hpp>

namespace lr {

namespace {

// The light of every scene: a warm sun high behind the camera's right shoulder, and a sky/ground ambient. An
// up-facing surface comes out at about its own colour.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(0.35f, 0.9f, -0.45f)); // towards the sun
const glm::vec3 kSunColor(0.62f, 0.6f, 0.56f);
const glm::vec3 kSkyAmbient(0.5f, 0.52f, 0.56f);
const glm::vec3 kGroundAmbient(0.3f, 0.29f, 0.28f);

// The sky is a grid over the screen, coloured at its corners: the gradient is smooth, and colouring 300 corners
// costs a software renderer far less than colouring every pixel.
constexpr int kSkyColumns = 9;
// DrawSky numbers the corners in uint16_t: 9 * 33 = 297 corners fit easily, but a much finer grid
// must stay within 65536.
constexpr int kSkyRows = 33;

// _drawNumber is raised before it is tested, so sweeps fall on draws 120, 240 and so on. A draw
// without a view returns before the sweep.
constexpr int64_t kForgetEvery = 120; // draws between sweeps of the generated meshes that are gone

} // namespace

SceneRenderer::SceneRenderer() = default;

// The GL context must still be current here and while the members are destroyed afterwards, as
// _quads deletes its own GL objects. The names are still 0 if Initialize failed or never ran.
SceneRenderer::~SceneRenderer() {
    if (_skyVao)
        glDeleteVertexArrays(1, &_skyVao);
    GLuint buffers[] = {_instanceBuffer, _skyVertices, _skyIndices};
    for (GLuint buffer : buffers)
        if (buffer)
            glDeleteBuffers(1, &buffer);
}

bool SceneRenderer::Initialize(const std::vector<SpriteAtlas::Image>& atlas, std::string* error) {
    // The chain stops at the first program that fails to build. The buffers and _quads are created
    // only after it, so a failed renderer has none and must not draw.
    if (!_meshProgram.Build("mesh", Shaders::kMeshVertex, Shaders::kMeshFragment, error) ||
        !_paintProgram.Build("paint", Shaders::kPaintVertex, Shaders::kPaintFragment, error) ||
        !_skyProgram.Build("sky", Shaders::kSkyVertex, Shaders::kSkyFragment, error) ||
        !_spriteProgram.Build("sprite", Shaders::kSpriteVertex, Shaders::kSpriteFragment, error) ||
        !_surfaceProgram.Build("surface", Shaders::kSurfaceVertex, Shaders::kSurfaceFragment, error))
        return false;
    for (PrimitiveKind kind : {PrimitiveKind::Box, PrimitiveKind::Sphere, PrimitiveKind::Cylinder, PrimitiveKind::Plane,
                               PrimitiveKind::Quad})
        _unitShapes.emplace(kind, GpuMesh(PrimitiveShapes::Make(kind)));
    // Only these kinds have a coarse version; MeshFor falls back to the full shape for the others.
    for (PrimitiveKind kind : {PrimitiveKind::Sphere, PrimitiveKind::Cylinder})
        _coarseShapes.emplace(kind,
                              GpuMesh(PrimitiveShapes::Make(kind, glm::vec3(1.0f), PrimitiveShapes::Detail::Coarse)));
    _atlas.Upload(atlas);
    // Three small textures: painted here, unlike the atlas, as they take no time worth hiding.
    for (const std::vector<SpriteAtlas::Image>& chain : TiledTextures::PaintAllWithMipChains()) {
        // The position in _tiled is the texture number that DrawSurfaces looks up, so the order of
        // the chains must be kept.
        _tiled.push_back(std::make_unique<AtlasTexture>());
        _tiled.back()->Upload(chain, true);
    }
    _quads = std::make_unique<QuadBatch>();
    // Only the name is made here; Draw gives the buffer new storage each frame.
    glGenBuffers(1, &_instanceBuffer);

    // The sky's grid, in clip space; which of its cells are drawn is worked out each frame.
    for (int row = 0; row < kSkyRows; ++row)
        for (int column = 0; column < kSkyColumns; ++column)
            _skyCorners.emplace_back(-1.0f + 2.0f * column / (kSkyColumns - 1), -1.0f + 2.0f * row / (kSkyRows - 1));
    glGenVertexArrays(1, &_skyVao);
    glGenBuffers(1, &_skyVertices);
    glGenBuffers(1, &_skyIndices);
    glBindVertexArray(_skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, _skyVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_skyCorners.size() * sizeof(glm::vec2)), _skyCorners.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    // Bound while _skyVao is, so the vertex array object remembers it and DrawSky can refill the
    // indices without binding them again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _skyIndices);
    glBindVertexArray(0);
    return true;
}

// Finds the GPU mesh to draw for a scene mesh, building capsules and generated meshes on first
// use. Null means there is nothing to draw, and DrawMeshBatch then skips the batch. The pointer
// belongs to this renderer's maps or cache.
const GpuMesh* SceneRenderer::MeshFor(const Mesh& mesh, bool coarse) {
    switch (mesh.kind()) {
    case PrimitiveKind::None:
        return nullptr;
    case PrimitiveKind::Generated: {
        std::shared_ptr<const MeshGeometry> geometry = mesh.geometryHandle();
        if (!geometry)
            return nullptr;
        // A mesh with a problem is stored as an empty entry marked not drawable, so its geometry
        // is not turned into a GPU mesh.
        Generated& entry = _generated.Get(geometry, [&](const MeshGeometry& made) {
            bool drawable = mesh.Problem().empty();
            return Generated{drawable ? GpuMesh(made) : GpuMesh(), drawable};
        });
        return entry.drawable ? &entry.mesh : nullptr;
    }
    case PrimitiveKind::Capsule: {
        glm::vec3 size = mesh.size();
        // A capsule is built at its real size because stretching a unit one unevenly would distort
        // its round ends. Sizes must match exactly to share a mesh, and entries last as long as
        // the renderer.
        auto key = std::make_tuple(size.x, size.y, size.z);
        auto it = _capsules.find(key);
        if (it == _capsules.end())
            it = _capsules.emplace(key, GpuMesh(PrimitiveShapes::Make(PrimitiveKind::Capsule, size))).first;
        return &it->second;
    }
    default: {
        // A coarse box, for example, is not in _coarseShapes and so comes from _unitShapes.
        const auto& shapes = coarse && _coarseShapes.count(mesh.kind()) ? _coarseShapes : _unitShapes;
        auto it = shapes.find(mesh.kind());
        return it == shapes.end() ? nullptr : &it->second;
    }
    }
}

void SceneRenderer::UseLitProgram(const GlProgram& program) {
    // glUniform calls act on the program in use, so this has to come before them.
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(_list.viewProjection));
    glUniform3fv(program.Uniform("uCamera"), 1, glm::value_ptr(_list.eye));
    glUniform3fv(program.Uniform("uSunDirection"), 1, glm::value_ptr(kSunDirection));
    glUniform3fv(program.Uniform("uSunColor"), 1, glm::value_ptr(kSunColor));
    glUniform3fv(program.Uniform("uSkyAmbient"), 1, glm::value_ptr(kSkyAmbient));
    glUniform3fv(program.Uniform("uGroundAmbient"), 1, glm::value_ptr(kGroundAmbient));
    glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(_list.fogColor));
    glUniform2fv(program.Uniform("uFog"), 1, glm::value_ptr(_list.fog));
}

void SceneRenderer::UseMeshProgram(float rim) {
    UseLitProgram(_meshProgram);
    // Uniforms keep their value in the program. DrawBlended leaves 1 here, so the opaque pass has
    // to set 0 again each frame.
    glUniform1f(_meshProgram.Uniform("uRim"), rim);
}

void SceneRenderer::UseSpriteProgram(bool additive) {
    _spriteProgram.Use();
    glUniformMatrix4fv(_spriteProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(_list.viewProjection));
    glUniform3fv(_spriteProgram.Uniform("uCamera"), 1, glm::value_ptr(_list.eye));
    glUniform3fv(_spriteProgram.Uniform("uFogColor"), 1, glm::value_ptr(_list.fogColor));
    glUniform2fv(_spriteProgram.Uniform("uFog"), 1, glm::value_ptr(_list.fog));
    glUniform1f(_spriteProgram.Uniform("uAdditive"), additive ? 1.0f : 0.0f);
    glUniform1i(_spriteProgram.Uniform("uAtlas"), 0);
    // DrawSurfaces leaves a tiled texture bound to this unit, so the atlas is bound again on each
    // switch to sprites.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas.texture());
}

// Draws one run of instances with whatever program, blending and depth state the calling pass has
// set. Batches without a usable mesh are skipped and not counted.
void SceneRenderer::DrawMeshBatch(const DrawList::Batch& batch) {
    const GpuMesh* gpu = MeshFor(*batch.mesh, batch.coarse);
    if (!gpu || gpu->empty())
        return;
    // Mirroring reverses the winding on the screen. Each batch sets its own front face, so a
    // mirrored one does not affect the next.
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    gpu->Draw(_instanceBuffer, batch.first * sizeof(DrawList::Instance), static_cast<int>(batch.count));
    ++_drawCalls;
}

// Sets all the depth, culling and blending state it needs, because the previous frame ended with
// culling off. DrawSurfaces runs next and relies on this state.
void SceneRenderer::DrawOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    UseMeshProgram(0.0f);
    for (const DrawList::Batch& batch : _list.opaque)
        DrawMeshBatch(batch);
}

std::vector<GLuint> SceneRenderer::tiledTextures() const {
    std::vector<GLuint> textures;
    for (const auto& texture : _tiled)
        textures.push_back(texture->texture());
    return textures;
}

void SceneRenderer::DrawSurfaces() {
    if (_list.surfaces.empty())
        return;
    UseLitProgram(_surfaceProgram);
    glUniform1f(_surfaceProgram.Uniform("uTime"), _list.time);
    glUniform1i(_surfaceProgram.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawList::Surface& surface : _list.surfaces) {
        // A surface whose number has no texture is left out: with three textures, 0 to 2 are drawn
        // and -1 or 3 are not.
        if (surface.texture < 0 || static_cast<size_t>(surface.texture) >= _tiled.size())
            continue;
        glBindTexture(GL_TEXTURE_2D, _tiled[static_cast<size_t>(surface.texture)]->texture());
        glUniform2fv(_surfaceProgram.Uniform("uTextureScale"), 1, glm::value_ptr(surface.textureScale));
        glUniform2fv(_surfaceProgram.Uniform("uTextureOffset"), 1, glm::value_ptr(surface.textureOffset));
        glUniform1f(_surfaceProgram.Uniform("uWater"), surface.water ? 1.0f : 0.0f);
        glUniform1f(_surfaceProgram.Uniform("uFlowSpeed"), surface.flowSpeed);
        DrawMeshBatch(surface.mesh);
    }
}

void SceneRenderer::DrawSky() {
    // Below the horizon the sky is the fog's colour, which the frame was cleared to: only the cells with a corner
    // above it are drawn.
    const glm::mat4 inverse = glm::inverse(_list.viewProjection);
    // Each corner is taken back to the world at the near and far planes, with the division by w
    // that a perspective inverse needs. If the far point is higher, the ray climbs: near y 2 and
    // far y 5 is above the horizon, far y -40 is below.
    _skyAbove.resize(_skyCorners.size());
    for (size_t i = 0; i < _skyCorners.size(); ++i) {
        glm::vec4 nearPoint = inverse * glm::vec4(_skyCorners[i], -1.0f, 1.0f);
        glm::vec4 farPoint = inverse * glm::vec4(_skyCorners[i], 1.0f, 1.0f);
        _skyAbove[i] = farPoint.y / farPoint.w - nearPoint.y / nearPoint.w > 0.0f;
    }
    _skyCells.clear();
    for (int row = 0; row + 1 < kSkyRows; ++row) {
        for (int column = 0; column + 1 < kSkyColumns; ++column) {
            auto at = [](int r, int c) { return static_cast<uint16_t>(r * kSkyColumns + c); };
            // The corners run counter-clockwise from the lower left. Cell (0, 0) has a = 0, b = 1,
            // c = 10 and d = 9, giving triangles 0, 1, 10 and 0, 10, 9.
            const uint16_t a = at(row, column), b = at(row, column + 1), c = at(row + 1, column + 1),
                           d = at(row + 1, column);
            // One corner is enough, since the horizon crosses such a cell and dropping it would
            // cut a notch into the gradient.
            if (_skyAbove[a] || _skyAbove[b] || _skyAbove[c] || _skyAbove[d])
                _skyCells.insert(_skyCells.end(), {a, b, c, a, c, d});
        }
    }
    if (_skyCells.empty())
        return;

    _skyProgram.Use();
    glUniformMatrix4fv(_skyProgram.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(_skyProgram.Uniform("uSkyColor"), 1, glm::value_ptr(_list.sky));
    glUniform3fv(_skyProgram.Uniform("uFogColor"), 1, glm::value_ptr(_list.fogColor));
    // After the solid meshes, so that the depth test skips every pixel they cover.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The front face is whatever the last batch left, usually clockwise, and culling would then
    // drop these counter-clockwise cells.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_skyVao);
    // This fills _skyIndices through the binding held by _skyVao, so the vertex array must be
    // bound first.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_skyCells.size() * sizeof(uint16_t)),
                 _skyCells.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_skyCells.size()), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    ++_drawCalls;
}

void SceneRenderer::DrawPaint() {
    if (_list.paint.empty())
        return;
    // Blended over the road it lies on, writing no depth: what comes after is tested against the road's.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // DrawSky turns culling off whenever it draws, so it is turned on again here.
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the frame stays opaque: paint of alpha 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseLitProgram(_paintProgram);
    glUniform1f(_paintProgram.Uniform("uRim"), 0.0f);
    for (const DrawList::Batch& batch : _list.paint)
        DrawMeshBatch(batch);
}

// Draws the items in list order, as the result of blending depends on it. The depth test is still
// on from the earlier passes, so solid things hide what lies behind them, while nothing here
// writes depth.
void SceneRenderer::DrawBlended() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Remembers the program in use so that it changes only between kinds: mesh, mesh, sprite, mesh
    // takes three switches.
    enum class Program { None, Mesh, Sprite } current = Program::None;
    for (const DrawList::Blended& item : _list.blended) {
        // A null mesh marks the item as a run of quads.
        if (item.mesh.mesh) {
            if (current != Program::Mesh) {
                glEnable(GL_CULL_FACE);
                UseMeshProgram(1.0f);
                current = Program::Mesh;
            }
            DrawMeshBatch(item.mesh);
            continue;
        }
        if (current != Program::Sprite) {
            glDisable(GL_CULL_FACE);
            UseSpriteProgram(false);
            current = Program::Sprite;
        }
        _quads->Draw(item.firstQuad, item.quadCount);
        ++_drawCalls;
    }
    if (_list.glowQuadCount > 0) {
        // Glow is added to the finished picture. A sum does not depend on order, so one call can
        // draw all of it.
        glDisable(GL_CULL_FACE);
        glBlendFunc(GL_ONE, GL_ONE);
        UseSpriteProgram(true);
        _quads->Draw(_list.firstGlowQuad, _list.glowQuadCount);
        ++_drawCalls;
    }
}

void SceneRenderer::Draw(World& world, glm::ivec2 size) {
    ++_drawNumber;
    _drawCalls = 0;
    _collector.Collect(world, size, _list);

    glViewport(0, 0, size.x, size.y);
    // glClear leaves depth untouched while the depth mask is off.
    glDepthMask(GL_TRUE);
    glClearColor(_list.fogColor.r, _list.fogColor.g, _list.fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a view the frame stays plain fog colour and nothing is uploaded.
    if (!_list.hasView)
        return;

    // Every instance and quad of the frame goes up at once.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_list.instances.size() * sizeof(DrawList::Instance)),
                 _list.instances.data(), GL_STREAM_DRAW);
    _quads->Upload(_list.quads);

    // Solid things go first to fill the depth buffer; the sky then fills the gaps, and the blended
    // passes come last because they mix with what is already there.
    DrawOpaque();
    DrawSurfaces();
    DrawSky();
    DrawPaint();
    DrawBlended();

    // Puts these settings back to GL's defaults for whatever draws next. The depth test, its
    // function and the blend function are not reset.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    // Release the GPU copies of generated meshes that are gone (their chunks were removed).
    if (_drawNumber % kForgetEvery == 0)
        _generated.ForgetReleased();
}

} // namespace lr
