#include "app/SceneRenderer.h"

#include "app/PrimitiveShapes.h"
#include "app/Shaders.h"
#include "platform/core/World.h"
#include "platform/media/Camera.h"
#include "platform/media/EffectEmitter.h"
#include "platform/media/LevelTheme.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace lr {

namespace {

// The light of every scene: a warm sun high behind the camera's right shoulder, and a sky/ground ambient. An
// up-facing surface comes out at about its own colour.
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(0.35f, 0.9f, -0.45f)); // towards the sun
const glm::vec3 kSunColor(0.62f, 0.6f, 0.56f);
const glm::vec3 kSkyAmbient(0.5f, 0.52f, 0.56f);
const glm::vec3 kGroundAmbient(0.3f, 0.29f, 0.28f);

// Used when the scene has no theme (the boot scene).
const glm::vec4 kDefaultSky(0.53f, 0.81f, 0.92f, 1.0f);
const glm::vec4 kDefaultFog(0.84f, 0.93f, 0.97f, 1.0f);

constexpr int64_t kForgetAfterDraws = 600; // generated meshes not drawn for this long are released

struct Frustum {
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& m) {
        glm::mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    }
    bool Overlaps(const MeshBounds& box) const {
        for (const glm::vec4& p : planes) {
            glm::vec3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                          p.z >= 0 ? box.max.z : box.min.z);
            if (glm::dot(glm::vec3(p), far) + p.w < 0.0f)
                return false;
        }
        return true;
    }
};

float DistanceToBox(glm::vec3 point, const MeshBounds& box) {
    return glm::length(glm::max(glm::max(box.min - point, point - box.max), glm::vec3(0.0f)));
}

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

uint32_t SeedOf(const EffectEmitter& emitter) {
    // The effect's kind and the frame it started: the same in a run and its replay.
    uint32_t seed = static_cast<uint32_t>(std::hash<std::string>{}(emitter.kind));
    double started = emitter.world().clock().time() - static_cast<double>(emitter.age());
    return seed ^ static_cast<uint32_t>(std::llround(started * 60.0)) * 0x9E3779B1u;
}

} // namespace

struct SceneRenderer::Blended {
    float distance = 0.0f;
    // A mesh (mesh != null) or a quad: four vertices in `quad`.
    const GpuMesh* mesh = nullptr;
    Instance instance{};
    bool mirrored = false;
    std::array<SpriteVertex, 4> quad{};
};

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    if (_skyVao)
        glDeleteVertexArrays(1, &_skyVao);
    if (_quadVao)
        glDeleteVertexArrays(1, &_quadVao);
    GLuint buffers[] = {_instanceBuffer, _quadBuffer, _quadIndices};
    for (GLuint buffer : buffers)
        if (buffer)
            glDeleteBuffers(1, &buffer);
}

bool SceneRenderer::Initialize(std::string* error) {
    if (!_meshProgram.Build("mesh", Shaders::kMeshVertex, Shaders::kMeshFragment, error) ||
        !_skyProgram.Build("sky", Shaders::kSkyVertex, Shaders::kSkyFragment, error) ||
        !_spriteProgram.Build("sprite", Shaders::kSpriteVertex, Shaders::kSpriteFragment, error))
        return false;
    for (PrimitiveKind kind : {PrimitiveKind::Box, PrimitiveKind::Sphere, PrimitiveKind::Cylinder, PrimitiveKind::Plane,
                               PrimitiveKind::Quad})
        _unitShapes.emplace(kind, GpuMesh(PrimitiveShapes::Make(kind)));
    _atlas.Upload();

    glGenVertexArrays(1, &_skyVao);
    glGenBuffers(1, &_instanceBuffer);

    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadBuffer);
    glGenBuffers(1, &_quadIndices);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
    const GLsizei stride = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndices);
    glBindVertexArray(0);
    return true;
}

const GpuMesh* SceneRenderer::MeshFor(const Mesh& mesh) {
    PrimitiveKind kind = mesh.kind();
    if (kind == PrimitiveKind::None)
        return nullptr;
    if (kind == PrimitiveKind::Generated) {
        const MeshGeometry* geometry = mesh.geometry();
        if (!geometry || geometry->vertices.empty())
            return nullptr;
        Generated& entry = _generated[geometry];
        glm::vec4 firstColor = geometry->colors.empty() ? glm::vec4(-1.0f) : geometry->colors.front();
        // The address alone could be a new mesh where a released one was: check it is the same data.
        bool same = entry.vertexCount == geometry->vertices.size() && entry.indexCount == geometry->indices.size() &&
                    entry.firstVertex == geometry->vertices.front() && entry.firstColor == firstColor;
        if (!same) {
            entry.vertexCount = geometry->vertices.size();
            entry.indexCount = geometry->indices.size();
            entry.firstVertex = geometry->vertices.front();
            entry.firstColor = firstColor;
            entry.drawable = mesh.Problem().empty(); // checked once: it scans every vertex
            entry.mesh = entry.drawable ? GpuMesh(*geometry) : GpuMesh();
        }
        entry.lastUsed = _drawNumber;
        return entry.drawable ? &entry.mesh : nullptr;
    }
    if (!mesh.Problem().empty())
        return nullptr;
    if (kind == PrimitiveKind::Capsule) {
        glm::vec3 size = mesh.size();
        auto key = std::make_tuple(size.x, size.y, size.z);
        auto it = _capsules.find(key);
        if (it == _capsules.end())
            it = _capsules.emplace(key, GpuMesh(PrimitiveShapes::Make(kind, size))).first;
        return &it->second;
    }
    auto it = _unitShapes.find(kind);
    return it == _unitShapes.end() ? nullptr : &it->second;
}

void SceneRenderer::DrawSky(const glm::mat4& viewProjection, glm::vec3 sky, glm::vec3 fog) {
    _skyProgram.Use();
    glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(_skyProgram.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(_skyProgram.Uniform("uSkyColor"), 1, glm::value_ptr(sky));
    glUniform3fv(_skyProgram.Uniform("uFogColor"), 1, glm::value_ptr(fog));
    // After the solid meshes, so that the depth test skips every pixel they cover.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++_counts.drawCalls;
}

void SceneRenderer::UseMeshProgram(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 fogColor, glm::vec2 fog,
                                   float rim) {
    _meshProgram.Use();
    glUniformMatrix4fv(_meshProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_meshProgram.Uniform("uCamera"), 1, glm::value_ptr(eye));
    glUniform3fv(_meshProgram.Uniform("uSunDirection"), 1, glm::value_ptr(kSunDirection));
    glUniform3fv(_meshProgram.Uniform("uSunColor"), 1, glm::value_ptr(kSunColor));
    glUniform3fv(_meshProgram.Uniform("uSkyAmbient"), 1, glm::value_ptr(kSkyAmbient));
    glUniform3fv(_meshProgram.Uniform("uGroundAmbient"), 1, glm::value_ptr(kGroundAmbient));
    glUniform3fv(_meshProgram.Uniform("uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform2fv(_meshProgram.Uniform("uFog"), 1, glm::value_ptr(fog));
    glUniform1f(_meshProgram.Uniform("uRim"), rim);
}

void SceneRenderer::UseSpriteProgram(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 fogColor, glm::vec2 fog,
                                     bool additive) {
    _spriteProgram.Use();
    glUniformMatrix4fv(_spriteProgram.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(_spriteProgram.Uniform("uCamera"), 1, glm::value_ptr(eye));
    glUniform3fv(_spriteProgram.Uniform("uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform2fv(_spriteProgram.Uniform("uFog"), 1, glm::value_ptr(fog));
    glUniform1f(_spriteProgram.Uniform("uAdditive"), additive ? 1.0f : 0.0f);
    glUniform1i(_spriteProgram.Uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas.texture());
}

void SceneRenderer::UploadInstances(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
}

void SceneRenderer::DrawQuads(const std::vector<SpriteVertex>& vertices) {
    size_t quads = vertices.size() / 4;
    if (quads == 0)
        return;
    glBindVertexArray(_quadVao);
    if (quads > _quadCapacity) {
        _quadCapacity = std::max<size_t>(quads, _quadCapacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(_quadCapacity * 6);
        for (uint32_t q = 0; q < _quadCapacity; ++q)
            indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++_counts.drawCalls;
}

void SceneRenderer::Draw(World& world, glm::ivec2 size) {
    ++_drawNumber;
    _counts = {};
    glViewport(0, 0, size.x, size.y);

    glm::vec3 sky(kDefaultSky), fogColor(kDefaultFog);
    glm::vec2 fog(90.0f, 260.0f);
    if (const LevelTheme* theme = world.FindFirst<LevelTheme>()) {
        sky = glm::vec3(theme->sky);
        fogColor = glm::vec3(theme->fog);
        if (std::isfinite(theme->fogStart) && std::isfinite(theme->fogEnd) && theme->fogEnd > theme->fogStart)
            fog = {theme->fogStart, theme->fogEnd};
    }

    Camera* camera = Camera::Main(world);
    glDepthMask(GL_TRUE);
    glClearColor(fogColor.r, fogColor.g, fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || size.x <= 0 || size.y <= 0)
        return;

    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const glm::mat4 view = camera->ViewMatrix();
    const glm::mat4 viewProjection = camera->ProjectionMatrix(aspect) * view;
    if (!Finite(viewProjection))
        return;
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 cameraRight = glm::vec3(glm::inverse(view)[0]);
    const glm::vec3 cameraUp = glm::vec3(glm::inverse(view)[1]);
    const Frustum frustum(viewProjection);

    // --- Meshes ----------------------------------------------------------------------------------------------
    std::map<std::pair<const GpuMesh*, bool>, std::vector<Instance>> batches; // (mesh, mirrored) -> instances
    std::vector<Blended> blended;
    for (MeshRenderer* renderer : world.FindAll<MeshRenderer>()) {
        if (!renderer->visible())
            continue;
        const GpuMesh* gpu = MeshFor(renderer->mesh);
        if (!gpu || gpu->empty())
            continue;
        const glm::mat4 placement = renderer->transform().localToWorldMatrix();
        glm::mat4 model = placement;
        if (PrimitiveShapes::ScalesToSize(renderer->mesh.kind()) && renderer->mesh.kind() != PrimitiveKind::Generated)
            model = glm::scale(model, renderer->mesh.size());
        MeshBounds box = renderer->mesh.localBounds().Transformed(placement);
        if (!frustum.Overlaps(box) || DistanceToBox(eye, box) > fog.y) {
            ++_counts.culled;
            continue;
        }
        float determinant = glm::determinant(glm::mat3(model));
        if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12f)
            continue;
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
        Instance instance;
        std::copy_n(glm::value_ptr(model), 16, instance.data);
        std::copy_n(glm::value_ptr(normal), 9, instance.data + 16);
        std::copy_n(glm::value_ptr(renderer->color), 4, instance.data + 25);
        ++_counts.meshes;
        if (renderer->color.a < 0.999f) {
            Blended item;
            item.distance = glm::length(box.center() - eye);
            item.mesh = gpu;
            item.instance = instance;
            item.mirrored = determinant < 0.0f;
            blended.push_back(item);
        } else {
            batches[{gpu, determinant < 0.0f}].push_back(instance);
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    UseMeshProgram(viewProjection, eye, fogColor, fog, 0.0f);
    std::vector<Instance> all;
    std::vector<std::pair<size_t, size_t>> ranges; // (first instance, count) per batch, in map order
    for (auto& [key, instances] : batches) {
        ranges.emplace_back(all.size(), instances.size());
        all.insert(all.end(), instances.begin(), instances.end());
    }
    UploadInstances(all);
    size_t batch = 0;
    for (auto& [key, instances] : batches) {
        glFrontFace(key.second ? GL_CCW : GL_CW);
        key.first->Draw(_instanceBuffer, ranges[batch].first * sizeof(Instance),
                        static_cast<int>(ranges[batch].second));
        ++batch;
        ++_counts.drawCalls;
    }

    DrawSky(viewProjection, sky, fogColor);

    // --- Sprites and particles -------------------------------------------------------------------------------
    auto quadItem = [&](glm::vec3 centre, glm::vec3 halfRight, glm::vec3 halfUp, SpriteAtlas::Region region,
                        glm::vec4 color, bool flip) {
        Blended item;
        item.distance = glm::length(centre - eye);
        float u0 = flip ? region.uvMax.x : region.uvMin.x, u1 = flip ? region.uvMin.x : region.uvMax.x;
        // Atlas rows run from the top, and a sprite's up is its picture's top.
        item.quad = {SpriteVertex{centre - halfRight - halfUp, {u0, region.uvMax.y}, color},
                     SpriteVertex{centre + halfRight - halfUp, {u1, region.uvMax.y}, color},
                     SpriteVertex{centre + halfRight + halfUp, {u1, region.uvMin.y}, color},
                     SpriteVertex{centre - halfRight + halfUp, {u0, region.uvMin.y}, color}};
        return item;
    };

    for (SpriteRenderer* sprite : world.FindAll<SpriteRenderer>()) {
        if (!sprite->visible())
            continue;
        const Transform& t = sprite->transform();
        glm::vec3 scale = t.lossyScale();
        glm::vec2 half = glm::vec2(scale) * sprite->size * 0.5f;
        if (!(std::abs(half.x) > 1e-5f && std::abs(half.y) > 1e-5f) || !std::isfinite(half.x + half.y))
            continue;
        glm::vec3 centre = t.position();
        glm::vec3 facing = t.forward();
        glm::vec3 right, up;
        if (std::abs(facing.y) < 0.5f) {
            right = cameraRight * half.x; // upright: a billboard
            up = cameraUp * half.y;
        } else {
            right = t.right() * half.x; // lying down (a shadow): in its own plane
            up = t.up() * half.y;
        }
        MeshBounds box{centre - glm::abs(right) - glm::abs(up), centre + glm::abs(right) + glm::abs(up)};
        if (!frustum.Overlaps(box) || DistanceToBox(eye, box) > fog.y)
            continue;
        SpriteAtlas::Region region = sprite->sprite.empty()
                                         ? SpriteAtlas::White()
                                         : SpriteAtlas::Find(sprite->sprite).value_or(SpriteAtlas::White());
        blended.push_back(quadItem(centre, right, up, region, sprite->color, sprite->flipX));
    }

    _particles.clear();
    for (EffectEmitter* emitter : world.FindAll<EffectEmitter>()) {
        if (!emitter->emitting())
            continue;
        const Transform& t = emitter->transform();
        EffectMoment moment{emitter->kind,
                            t.position(),
                            t.right(),
                            t.up(),
                            t.forward(),
                            emitter->color,
                            emitter->size * std::max({std::abs(t.lossyScale().x), std::abs(t.lossyScale().y),
                                                      std::abs(t.lossyScale().z)}),
                            emitter->age(),
                            emitter->duration,
                            SeedOf(*emitter)};
        EffectParticles::Emit(moment, _particles);
    }
    _counts.particles = static_cast<int>(_particles.size());
    std::vector<SpriteVertex> additive;
    const SpriteAtlas::Region glow = *SpriteAtlas::Find("glow");
    const SpriteAtlas::Region ring = *SpriteAtlas::Find("ring");
    const SpriteAtlas::Region square = SpriteAtlas::White();
    for (const Particle& p : _particles) {
        glm::vec3 centre = (p.from + p.to) * 0.5f;
        glm::vec3 along = p.to - p.from;
        glm::vec3 right, up;
        if (glm::length(along) < 1e-4f) {
            // A puff: brought towards the camera by half its size (and shrunk to look the same), so that a big
            // glow near the road is not cut in half where it would dip into it.
            glm::vec3 toEye = eye - centre;
            float distance = glm::length(toEye);
            float pull = std::min(p.width * 0.5f, distance * 0.5f);
            float keep = distance > 1e-4f ? (distance - pull) / distance : 1.0f;
            if (distance > 1e-4f)
                centre += toEye / distance * pull;
            right = cameraRight * (p.width * 0.5f * keep);
            up = cameraUp * (p.width * 0.5f * keep);
        } else {
            // A streak: as long as the segment (plus its round ends), as wide as asked, turned to the camera.
            glm::vec3 side = glm::cross(along, eye - centre);
            if (glm::length(side) < 1e-6f)
                continue;
            right = glm::normalize(side) * (p.width * 0.5f);
            up = along * 0.5f + glm::normalize(along) * p.width * 0.5f;
        }
        SpriteAtlas::Region region =
            p.look == Particle::Look::Ring ? ring : (p.look == Particle::Look::Square ? square : glow);
        Blended item = quadItem(centre, right, up, region, p.color, false);
        if (p.additive)
            additive.insert(additive.end(), item.quad.begin(), item.quad.end());
        else
            blended.push_back(item);
    }

    // Translucent things from the farthest to the nearest, then the glows on top.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::vector<SpriteVertex> quads;
    auto flushQuads = [&] {
        if (quads.empty())
            return;
        glDisable(GL_CULL_FACE);
        UseSpriteProgram(viewProjection, eye, fogColor, fog, false);
        DrawQuads(quads);
        quads.clear();
    };
    for (const Blended& item : blended) {
        if (!item.mesh) {
            quads.insert(quads.end(), item.quad.begin(), item.quad.end());
            continue;
        }
        flushQuads();
        glEnable(GL_CULL_FACE);
        glFrontFace(item.mirrored ? GL_CCW : GL_CW);
        UseMeshProgram(viewProjection, eye, fogColor, fog, 1.0f);
        UploadInstances({item.instance});
        item.mesh->Draw(_instanceBuffer, 0, 1);
        ++_counts.drawCalls;
    }
    flushQuads();
    if (!additive.empty()) {
        glDisable(GL_CULL_FACE);
        glBlendFunc(GL_ONE, GL_ONE);
        UseSpriteProgram(viewProjection, eye, fogColor, fog, true);
        DrawQuads(additive);
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    // Release generated meshes that have not been drawn for a while (their chunks are gone).
    if (_drawNumber % 120 == 0) {
        std::erase_if(_generated,
                      [&](const auto& entry) { return _drawNumber - entry.second.lastUsed > kForgetAfterDraws; });
    }
}

} // namespace lr
