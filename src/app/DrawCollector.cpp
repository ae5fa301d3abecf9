/*
 * One frame of the world is turned into a list of things to draw. The view and fog are settled
 * first, because culling, level of detail and sorting depend on them. Meshes are then grouped into
 * shared batches or set aside as surfaces, paint or translucent items; sprites and particles add
 * quads. The translucent items of all three passes meet in one list, which is sorted last and
 * appended to the output. Working lists are kept as members between frames and must be emptied
 * before they are filled again.
 */
#include "app/DrawCollector.h"

#include "app/PrimitiveShapes.h"
#include "app/SpriteAtlas.h"
#include "app/TiledTextures.h"
#include "platform/core/World.h"
#include "platform/media/Camera.h"
#include "platform/media/EffectEmitter.h"
#include "platform/media/LevelTheme.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace lr {

namespace {

// Six planes cut from a view-projection matrix, with their normals pointing inwards. They are not
// normalised, so only the sign of a point's result has meaning, not its size as a distance.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& m) {
        glm::mat4 t = glm::transpose(m);
        // After the transpose t[i] is row i of the matrix, so t[3] + t[0] states the clip rule x
        // >= -w and t[3] - t[0] states x <= w; the other pairs do the same for y and z.
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    }
    bool Overlaps(const MeshBounds& box) const {
        for (const glm::vec4& p : planes) {
            // This is the corner that lies farthest along the plane's normal. If even it is
            // outside, the whole box is. A box near the frustum's corner can pass although it is
            // out of view, which costs a draw but loses nothing visible.
            glm::vec3 far(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                          p.z >= 0 ? box.max.z : box.min.z);
            if (glm::dot(glm::vec3(p), far) + p.w < 0.0f)
                return false;
        }
        return true;
    }
};

// Takes the gap on each axis, with 0 where the point is within the box's span, so a point inside
// has distance 0. For a span of 0 to 2 and a point at 5, the gap is max(-5, 3) = 3.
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

// FNV-1a: the same on every standard library, unlike std::hash.
uint32_t HashOf(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

uint32_t SeedOf(const EffectEmitter& emitter) {
    // The effect's kind and the frame it started: the same in a run and its replay.
    double started = emitter.world().clock().time() - static_cast<double>(emitter.age());
    // Rounding to a whole frame absorbs small errors in the subtraction: 1.9999 s and 2.0001 s
    // both give 120. The multiplication spreads neighbouring frames over all the bits before they
    // are mixed with the kind.
    return HashOf(emitter.kind) ^ static_cast<uint32_t>(std::llround(started * 60.0)) * 0x9E3779B1u;
}

// Whether the mesh has a shape to draw; generated geometry with a problem is left out (its renderer said so when
// it was made).
bool HasShape(const Mesh& mesh) {
    switch (mesh.kind()) {
    case PrimitiveKind::None:
        return false;
    case PrimitiveKind::Generated:
        return mesh.geometry() && !mesh.geometry()->vertices.empty() && !mesh.geometry()->indices.empty() &&
               mesh.Problem().empty();
    default:
        return mesh.Problem().empty();
    }
}

// Four corners of a quad at `centre` spanning twice `halfRight` and `halfUp`. Atlas rows run from the top, and a
// quad's up is its picture's top.
void AppendQuad(glm::vec3 centre, glm::vec3 halfRight, glm::vec3 halfUp, glm::vec2 uvMin, glm::vec2 uvMax,
                glm::vec4 color, std::vector<DrawList::QuadVertex>& out) {
    // Corners run bottom left, bottom right, top right, top left. Code that counts quads divides
    // the vertex count by 4, so each quad must add exactly four.
    out.push_back({centre - halfRight - halfUp, {uvMin.x, uvMax.y}, color});
    out.push_back({centre + halfRight - halfUp, {uvMax.x, uvMax.y}, color});
    out.push_back({centre + halfRight + halfUp, {uvMax.x, uvMin.y}, color});
    out.push_back({centre - halfRight + halfUp, {uvMin.x, uvMin.y}, color});
}

} // namespace

size_t DrawCollector::ShapeHash::operator()(const ShapeKey& key) const {
    size_t h = std::hash<const void*>{}(key.geometry);
    // Multiplying the kind by 4 leaves the two low bits free for the flags, so mirrored and coarse
    // cannot be confused with another kind at this step.
    h = h * 31 + static_cast<size_t>(key.kind) * 4 + (key.mirrored ? 1 : 0) + (key.coarse ? 2 : 0);
    for (int i = 0; i < 3; ++i)
        h = h * 31 + std::hash<float>{}(key.size[i]);
    return h;
}

void DrawCollector::Collect(World& world, glm::ivec2 size, DrawList& list) {
    // The sky and fog are filled in before the camera is looked for, so a world without a camera
    // still gets its background colours.
    list.Clear();
    list.sky = kDefaultSky;
    list.fogColor = kDefaultFog;
    list.fog = kDefaultFogRange;
    if (const LevelTheme* theme = world.FindFirst<LevelTheme>()) {
        list.sky = glm::vec3(theme->sky);
        list.fogColor = glm::vec3(theme->fog);
        // A range that is empty, reversed or not finite leaves the default in place; the far value
        // also serves as the culling distance.
        if (std::isfinite(theme->fogStart) && std::isfinite(theme->fogEnd) && theme->fogEnd > theme->fogStart)
            list.fog = {theme->fogStart, theme->fogEnd};
    }

    Camera* camera = Camera::Main(world);
    if (!camera || size.x <= 0 || size.y <= 0)
        return;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const glm::mat4 view = camera->ViewMatrix();
    list.viewProjection = camera->ProjectionMatrix(aspect) * view;
    // One NaN in the matrix would spoil every culling test, so the frame ends here, before it is
    // marked as having a view.
    if (!Finite(list.viewProjection))
        return;
    list.hasView = true;
    list.eye = camera->transform().position();
    list.time = static_cast<float>(world.clock().time());
    // The first two columns of the inverse view are the camera's right and up in world space,
    // which billboards are built from.
    const glm::mat4 cameraToWorld = glm::inverse(view);
    _cameraRight = glm::vec3(cameraToWorld[0]);
    _cameraUp = glm::vec3(cameraToWorld[1]);

    // These lists are emptied here and not in the passes, since more than one pass adds to them.
    _translucent.clear();
    _translucentMeshes.clear();
    _translucentQuads.clear();
    _glowQuads.clear();
    CollectMeshes(world, list);
    CollectSprites(world, list);
    CollectParticles(world, list);
    SortTranslucent(list);
}

// Sends each visible mesh down the first path that fits: known texture, painted edges,
// translucency, then opaque batches. Instances are written with the batches first, then surfaces,
// then paint; translucent meshes are held back until sorting. Each draw refers to its instances by
// their index, so later steps may only append to that list.
void DrawCollector::CollectMeshes(World& world, DrawList& list) {
    const Frustum frustum(list.viewProjection);
    _batchOf.clear();
    _batches.clear();
    _placed.clear();
    _surfaces.clear();
    _surfaceInstances.clear();
    _paint.clear();
    _paintInstances.clear();
    for (MeshRenderer* renderer : world.FindAll<MeshRenderer>()) {
        if (!renderer->visible())
            continue;
        const Mesh& mesh = renderer->mesh;
        if (!HasShape(mesh))
            continue;
        const glm::mat4 placement = renderer->transform().localToWorldMatrix();
        MeshBounds box = mesh.localBounds().Transformed(placement);
        // Measured to the box's nearest point, so a long mesh underfoot is kept even when its
        // centre lies beyond the fog.
        float distance = DistanceToBox(list.eye, box);
        if (!frustum.Overlaps(box) || distance > list.fog.y) {
            ++list.counts.culled;
            continue;
        }
        glm::mat4 model = placement;
        // For these kinds the size goes into the matrix and not into the shape, so meshes of one
        // kind but different sizes can share a batch.
        const bool scaled = PrimitiveShapes::ScalesToSize(mesh.kind()) && mesh.kind() != PrimitiveKind::Generated;
        if (scaled)
            model = glm::scale(model, mesh.size());
        float determinant = glm::determinant(glm::mat3(model));
        // A flattened mesh has no inverse, which the normal matrix below needs. An even scale of
        // 0.001 gives a determinant of 1e-9 and passes; a zero scale on one axis is dropped.
        if (!std::isfinite(determinant) || std::abs(determinant) < 1e-12f)
            continue;
        // The inverse transpose keeps normals at right angles to the surface when the scale
        // differs between axes.
        DrawList::Instance instance{model, glm::inverseTranspose(glm::mat3(model)), renderer->color};
        // A negative determinant means the winding of the triangles is reversed, so such meshes
        // must not share a batch with unmirrored ones.
        const bool mirrored = determinant < 0.0f;
        ++list.counts.meshes;
        // A texture the renderer does not know is left out: the mesh shows its colour alone.
        const std::optional<int> texture = TiledTextures::Find(
            renderer->shader == Renderer::Shader::Water && renderer->texture.empty() ? "water" : renderer->texture);
        // This test comes before the one for alpha, so a textured mesh with a translucent colour
        // is still listed as a surface.
        if (texture) {
            DrawList::Surface surface;
            surface.mesh = {&mesh, mirrored, false, 0, 1, distance};
            surface.texture = *texture;
            surface.textureScale = renderer->textureScale;
            surface.textureOffset = renderer->textureOffset;
            surface.water = renderer->shader == Renderer::Shader::Water;
            surface.flowSpeed = renderer->GetFloat("_FlowSpeedY");
            _surfaces.push_back(surface);
            _surfaceInstances.push_back(instance);
            continue;
        }
        if (mesh.geometry() && !mesh.geometry()->edges.empty()) {
            _paint.push_back({&mesh, mirrored, false, 0, 1, distance});
            _paintInstances.push_back(instance);
            continue;
        }
        if (renderer->color.a < 0.999f) {
            // Sorting uses the distance to the box's centre, not the nearest point used for
            // culling. The index is the list's size before the push below, so it points at the
            // entry about to be added.
            _translucent.push_back(
                {glm::length(box.center() - list.eye), true, static_cast<uint32_t>(_translucentMeshes.size())});
            _translucentMeshes.push_back({&mesh, mirrored, instance});
            continue;
        }
        const bool coarse = PrimitiveShapes::HasCoarseDetail(mesh.kind()) && distance > kCoarseDistance;
        // A generated mesh far enough away is drawn in its plainer version, when it has one.
        const Mesh* drawn = &mesh;
        if (const Mesh* far = mesh.farDetail(); far && distance > mesh.farFrom() && HasShape(*far))
            drawn = far;
        // The key is built from the version actually drawn, so near and far versions fall into
        // separate batches. Capsules carry their size in the key because different sizes need
        // different shapes; for other kinds it is zeroed so that it cannot split a batch.
        ShapeKey key{static_cast<int>(drawn->kind()), drawn->geometry(),
                     drawn->kind() == PrimitiveKind::Capsule ? drawn->size() : glm::vec3(0.0f), mirrored, coarse};
        // A new key gets the index its batch is about to have; a known key keeps its old index and
        // the offered one is ignored.
        auto [it, added] = _batchOf.try_emplace(key, static_cast<uint32_t>(_batches.size()));
        if (added)
            _batches.push_back({drawn, mirrored, coarse, 0, 0, distance});
        DrawList::Batch& batch = _batches[it->second];
        ++batch.count;
        batch.nearest = std::min(batch.nearest, distance);
        _placed.push_back({it->second, instance});
    }

    // Nearest batch first, each batch's instances side by side.
    _order.resize(_batches.size());
    for (uint32_t i = 0; i < _order.size(); ++i)
        _order[i] = i;
    std::stable_sort(_order.begin(), _order.end(),
                     [&](uint32_t a, uint32_t b) { return _batches[a].nearest < _batches[b].nearest; });
    // Each batch gets a block of the instance list in drawing order. If batch 0 has 3 instances at
    // distance 20 and batch 1 has 2 at distance 5, batch 1 starts at 0, batch 0 at 2, and the list
    // holds 5.
    uint32_t next = 0;
    for (uint32_t i : _order) {
        _batches[i].first = next;
        next += _batches[i].count;
        list.opaque.push_back(_batches[i]);
    }
    list.instances.resize(next);
    // A separate write position for each batch starts at the batch's first instance and moves on
    // as it fills, so instances go straight to their places without being sorted.
    _fill.resize(_batches.size());
    for (uint32_t i = 0; i < _batches.size(); ++i)
        _fill[i] = _batches[i].first;
    for (const Placed& placed : _placed)
        list.instances[_fill[placed.batch]++] = placed.instance;

    // The surfaces, then the paint, each its own instance after the batches'.
    for (size_t i = 0; i < _surfaces.size(); ++i) {
        // The index must be taken before the push, while the list's size is still the new
        // instance's place.
        _surfaces[i].mesh.first = static_cast<uint32_t>(list.instances.size());
        list.instances.push_back(_surfaceInstances[i]);
        list.surfaces.push_back(_surfaces[i]);
    }
    for (size_t i = 0; i < _paint.size(); ++i) {
        _paint[i].first = static_cast<uint32_t>(list.instances.size());
        list.instances.push_back(_paintInstances[i]);
        list.paint.push_back(_paint[i]);
    }
}

void DrawCollector::AddTranslucentQuad(glm::vec3 eye, glm::vec3 centre, glm::vec3 halfRight, glm::vec3 halfUp,
                                       glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    // The index counts quads, not vertices: with 8 vertices stored, the new quad is number 2. It
    // is therefore taken before the corners are appended.
    _translucent.push_back({glm::length(centre - eye), false, static_cast<uint32_t>(_translucentQuads.size() / 4)});
    AppendQuad(centre, halfRight, halfUp, uvMin, uvMax, color, _translucentQuads);
}

void DrawCollector::CollectSprites(World& world, DrawList& list) {
    const Frustum frustum(list.viewProjection);
    for (SpriteRenderer* sprite : world.FindAll<SpriteRenderer>()) {
        if (!sprite->visible())
            continue;
        const Transform& t = sprite->transform();
        glm::vec3 scale = t.lossyScale();
        glm::vec2 half = glm::vec2(scale) * sprite->size * 0.5f;
        // The comparison is written so that NaN fails it as well as sizes near zero. Negative
        // sizes pass and mirror the picture.
        if (!(std::abs(half.x) > 1e-5f && std::abs(half.y) > 1e-5f) || !std::isfinite(half.x + half.y))
            continue;
        glm::vec3 centre = t.position();
        glm::vec3 facing = t.forward();
        glm::vec3 right, up;
        // A forward direction less than 30 degrees from level (sine 0.5) counts as upright.
        if (std::abs(facing.y) < 0.5f) {
            right = _cameraRight * half.x; // upright: a billboard
            up = _cameraUp * half.y;
        } else {
            right = t.right() * half.x; // lying down (a shadow): in its own plane
            up = t.up() * half.y;
        }
        // Adding the absolute half vectors gives the smallest axis-aligned box round the quad,
        // whichever way it is turned.
        MeshBounds box{centre - glm::abs(right) - glm::abs(up), centre + glm::abs(right) + glm::abs(up)};
        if (!frustum.Overlaps(box) || DistanceToBox(list.eye, box) > list.fog.y)
            continue;
        // Both an empty name and an unknown one fall back to the white region, so the sprite shows
        // as a plain rectangle in its colour.
        SpriteAtlas::Region region = sprite->sprite.empty()
                                         ? SpriteAtlas::White()
                                         : SpriteAtlas::Find(sprite->sprite).value_or(SpriteAtlas::White());
        glm::vec2 uvMin = region.uvMin, uvMax = region.uvMax;
        if (sprite->flipX)
            std::swap(uvMin.x, uvMax.x);
        AddTranslucentQuad(list.eye, centre, right, up, uvMin, uvMax, sprite->color);
        ++list.counts.sprites;
    }
}

void DrawCollector::CollectParticles(World& world, DrawList& list) {
    _particles.clear();
    for (EffectEmitter* emitter : world.FindAll<EffectEmitter>()) {
        if (!emitter->emitting())
            continue;
        const Transform& t = emitter->transform();
        glm::vec3 scale = glm::abs(t.lossyScale());
        // An effect has a single size, so the largest axis of its scale decides: a scale of (1, 2,
        // 0.5) doubles it.
        EffectMoment moment{emitter->kind,
                            t.position(),
                            t.right(),
                            t.up(),
                            t.forward(),
                            emitter->color,
                            emitter->size * std::max({scale.x, scale.y, scale.z}),
                            emitter->age(),
                            emitter->duration,
                            SeedOf(*emitter)};
        EffectParticles::Emit(moment, _particles);
    }
    list.counts.particles = static_cast<int>(_particles.size());

    // Looked up once for all particles; the atlas must contain both names.
    const SpriteAtlas::Region glow = *SpriteAtlas::Find("glow");
    const SpriteAtlas::Region ring = *SpriteAtlas::Find("ring");
    const SpriteAtlas::Region square = SpriteAtlas::White();
    const glm::vec3 eye = list.eye;
    for (const Particle& p : _particles) {
        glm::vec3 centre = (p.from + p.to) * 0.5f;
        glm::vec3 along = p.to - p.from;
        glm::vec3 right, up;
        if (glm::length(along) < 1e-4f) {
            // A puff: brought towards the camera by half its size (and shrunk to look the same), so that a big
            // glow near the road is not cut in half where it would dip into it.
            glm::vec3 toEye = eye - centre;
            float distance = glm::length(toEye);
            // For a width of 2 at distance 10 the pull is 1 and the size is kept at 0.9, so a
            // width of 1.8 at distance 9 looks the same. The limit of half the distance keeps a
            // large puff from reaching the eye.
            float pull = std::min(p.width * 0.5f, distance * 0.5f);
            float keep = distance > 1e-4f ? (distance - pull) / distance : 1.0f;
            if (distance > 1e-4f)
                centre += toEye / distance * pull;
            right = _cameraRight * (p.width * 0.5f * keep);
            up = _cameraUp * (p.width * 0.5f * keep);
        } else {
            // A streak: as long as the segment (plus its round ends), as wide as asked, turned to the camera.
            glm::vec3 side = glm::cross(along, eye - centre);
            // A streak seen end on has no sideways direction, and normalising a zero vector would
            // give NaN.
            if (glm::length(side) < 1e-6f)
                continue;
            right = glm::normalize(side) * (p.width * 0.5f);
            // Half the width is added at each end: a segment of length 3 and width 1 gives a quad
            // 4 long.
            up = along * 0.5f + glm::normalize(along) * p.width * 0.5f;
        }
        const SpriteAtlas::Region& region =
            p.look == Particle::Look::Ring ? ring : (p.look == Particle::Look::Square ? square : glow);
        // Additive light sums to the same result in any order, so these quads skip the sorting.
        if (p.additive)
            AppendQuad(centre, right, up, region.uvMin, region.uvMax, p.color, _glowQuads);
        else
            AddTranslucentQuad(eye, centre, right, up, region.uvMin, region.uvMax, p.color);
    }
}

// Must run after all collecting passes, since it fixes the final order of blended draws and copies
// their data into the output. Items at equal distance keep the order in which they were collected:
// meshes, then sprites, then particles.
void DrawCollector::SortTranslucent(DrawList& list) {
    // From the farthest to the nearest; runs of quads between meshes go as one.
    std::stable_sort(_translucent.begin(), _translucent.end(),
                     [](const Translucent& a, const Translucent& b) { return a.distance > b.distance; });
    for (const Translucent& item : _translucent) {
        if (item.isMesh) {
            const TranslucentMesh& mesh = _translucentMeshes[item.index];
            DrawList::Blended blended;
            blended.mesh = {mesh.mesh, mesh.mirrored, false, static_cast<uint32_t>(list.instances.size()),
                            1,         item.distance};
            list.instances.push_back(mesh.instance);
            list.blended.push_back(blended);
            continue;
        }
        // A run ends where a mesh comes between quads. The order quad, quad, mesh, quad gives
        // three entries: a run of 2 from quad 0, the mesh, and a run of 1 from quad 2.
        if (list.blended.empty() || list.blended.back().mesh.mesh) {
            DrawList::Blended run;
            run.firstQuad = static_cast<uint32_t>(list.quads.size() / 4);
            list.blended.push_back(run);
        }
        // The corners are copied in sorted order, so each run is one unbroken range of quads.
        auto corners = _translucentQuads.begin() + static_cast<std::ptrdiff_t>(item.index) * 4;
        list.quads.insert(list.quads.end(), corners, corners + 4);
        ++list.blended.back().quadCount;
    }
    // The glow quads follow all sorted ones in the same vertex list, so their start is read before
    // they are appended.
    list.firstGlowQuad = static_cast<uint32_t>(list.quads.size() / 4);
    list.glowQuadCount = static_cast<uint32_t>(_glowQuads.size() / 4);
    list.quads.insert(list.quads.end(), _glowQuads.begin(), _glowQuads.end());
}

} // namespace lr
