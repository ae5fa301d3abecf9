/*
 * Collects coloured triangles for a model in one growing buffer, then hands them over as a mesh.
 * Box-like parts and tube walls pass through Quad, which places corners in the model and turns
 * each face outward before Face stores it; discs and balls settle their own winding. Corners are
 * stored separately per face so that each keeps its flat normal, except in the smooth ball, whose
 * faces share vertices. Taking the mesh merges identical corners and empties the buffer, so a
 * builder can be filled again afterwards.
 */
#include "scenes/LowPolyModel.h"

#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

namespace lr {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The fourth component is 1 so that the matrix's translation applies as well as its rotation.
glm::vec3 Point(const glm::mat4& at, glm::vec3 p) {
    return glm::vec3(at * glm::vec4(p, 1.0f));
}

// A frame whose z axis runs from `from` to `to`, x along the model's x where it can, centred between them.
glm::mat4 Between(glm::vec3 from, glm::vec3 to) {
    // From (0,0,0) to (0,0,4), forward is (0,0,1), side (1,0,0), up (0,1,0) and the origin
    // (0,0,2).
    glm::vec3 forward = to - from;
    const float length = glm::length(forward);
    // Coinciding ends would divide by zero, so the frame then looks along +z.
    forward = length > 1e-6f ? forward / length : glm::vec3(0.0f, 0.0f, 1.0f);
    // Taking away the part of the x axis that lies along forward leaves a side at right angles to
    // it.
    glm::vec3 side = glm::vec3(1.0f, 0.0f, 0.0f) - forward * forward.x;
    // Within about 0.06 degrees of the x axis almost nothing is left to normalise, so the y axis
    // is used instead.
    if (glm::length(side) < 1e-3f)
        side = glm::vec3(0.0f, 1.0f, 0.0f) - forward * forward.y;
    side = glm::normalize(side);
    // This order of the cross product makes side, up and forward a pure rotation; the other order
    // would mirror the part.
    const glm::vec3 up = glm::cross(forward, side);
    glm::mat4 frame(1.0f);
    frame[0] = glm::vec4(side, 0.0f);
    frame[1] = glm::vec4(up, 0.0f);
    frame[2] = glm::vec4(forward, 0.0f);
    frame[3] = glm::vec4((from + to) * 0.5f, 1.0f);
    return frame;
}

} // namespace

glm::mat4 LowPolyModel::At(glm::vec3 position, glm::vec3 euler) {
    // The rotation is applied first and the translation second, so a part turns about its own
    // origin and not the model's.
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Transform::EulerToQuat(euler));
}

void LowPolyModel::Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    glm::vec3 normal = glm::cross(b - a, c - a);
    // When the first two corners or the first three in a line give no area, the other half of the
    // face supplies the normal. If both halves are flat, straight up stands in, since normalising
    // a zero vector would give NaN.
    if (glm::length(normal) < 1e-12f)
        normal = glm::cross(c - a, d - a);
    normal = glm::length(normal) > 1e-12f ? glm::normalize(normal) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Indices count from the vertices already stored, so it must be read before the new ones are
    // pushed.
    const uint32_t first = static_cast<uint32_t>(_geometry.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) {
        _geometry.vertices.push_back(p);
        _geometry.normals.push_back(normal);
        _geometry.colors.push_back(color);
    }
    // The face is split along the diagonal from a to c, so a bent quad folds there. Both halves
    // keep the corner order, and with it the same front.
    _geometry.indices.insert(_geometry.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void LowPolyModel::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    glm::vec3 normal = glm::cross(b - a, c - a);
    normal = glm::length(normal) > 1e-12f ? glm::normalize(normal) : glm::vec3(0.0f, 1.0f, 0.0f);
    const uint32_t first = static_cast<uint32_t>(_geometry.vertices.size());
    for (glm::vec3 p : {a, b, c}) {
        _geometry.vertices.push_back(p);
        _geometry.normals.push_back(normal);
        _geometry.colors.push_back(color);
    }
    _geometry.indices.insert(_geometry.indices.end(), {first, first + 1, first + 2});
}

void LowPolyModel::Quad(const glm::mat4& at, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    // The parts are convex round their own origin: a face fronts away from it.
    glm::vec3 pa = Point(at, a), pb = Point(at, b), pc = Point(at, c), pd = Point(at, d);
    // The part's origin must lie behind each of its faces, because this point decides which way is
    // out.
    const glm::vec3 centre = Point(at, glm::vec3(0.0f));
    const glm::vec3 middle = (pa + pb + pc + pd) * 0.25f;
    // Summing both halves' cross products gives a usable direction even if one half has no area.
    // Swapping b and d walks the same loop the other way, a, d, c, b, where swapping neighbours
    // would cross the edges.
    if (glm::dot(glm::cross(pb - pa, pc - pa) + glm::cross(pc - pa, pd - pa), middle - centre) < 0.0f)
        std::swap(pb, pd);
    Face(pa, pb, pc, pd, color);
}

// Neighbouring corners in each row differ in one bit, so a row goes round its face without
// crossing: 0, 2, 6, 4 is the low x side. The rows need no common winding because Quad settles it.
void LowPolyModel::Corners(const glm::mat4& at, const glm::vec3 (&p)[8], glm::vec4 color) {
    // Corner i has x from bit 0, y from bit 1 and z from bit 2 (clear: the low side).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& face : kFaces)
        Quad(at, p[face[0]], p[face[1]], p[face[2]], p[face[3]], color);
}

void LowPolyModel::Box(const glm::mat4& at, glm::vec3 size, glm::vec4 color) {
    // A top as wide and long as the base, with no shift, makes the taper a plain box.
    Tapered(at, size, {size.x, size.z}, 0.0f, color);
}

void LowPolyModel::Tapered(const glm::mat4& at, glm::vec3 size, glm::vec2 top, float topShift, glm::vec4 color) {
    const glm::vec3 half = size * 0.5f;
    glm::vec3 p[8];
    for (int i = 0; i < 8; ++i) {
        const bool right = i & 1, high = i & 2, front = i & 4;
        const float x = high ? top.x * 0.5f : half.x;
        const float z = high ? top.y * 0.5f : half.z;
        p[i] = {right ? x : -x, high ? half.y : -half.y, (front ? z : -z) + (high ? topShift : 0.0f)};
    }
    Corners(at, p, color);
}

void LowPolyModel::Beam(glm::vec3 from, glm::vec3 to, glm::vec2 thickness, glm::vec4 color) {
    // Between puts the length on z and the origin midway, which is how Box expects its size and
    // centre.
    Box(Between(from, to), {thickness.x, thickness.y, glm::distance(from, to)}, color);
}

void LowPolyModel::OpenTube(glm::vec3 from, glm::vec3 to, float radius, int sides, glm::vec4 color) {
    // Fewer than three sides would enclose nothing, and zero would divide by zero in the rim
    // angle.
    sides = std::max(sides, 3);
    const glm::mat4 at = Between(from, to);
    const float half = glm::distance(from, to) * 0.5f;
    auto rim = [&](int i, float z) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        // The radius reaches the corners, so the flats lie closer in: with 6 sides they are at
        // about 0.87 of it.
        return glm::vec3(std::cos(angle) * radius, std::sin(angle) * radius, z);
    };
    for (int i = 0; i < sides; ++i)
        Quad(at, rim(i, -half), rim(i + 1, -half), rim(i + 1, half), rim(i, half), color);
}

void LowPolyModel::Disc(glm::vec3 centre, glm::vec3 facing, float radius, int sides, glm::vec4 color) {
    sides = std::max(sides, 3);
    // The facing may have any length except zero, which cannot be normalised.
    const glm::vec3 normal = glm::normalize(facing);
    // Between() gives a frame whose z runs along the facing; the round lies in its x-y plane.
    const glm::mat4 at = Between(centre - normal, centre + normal);
    auto rim = [&](int i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        return Point(at, {std::cos(angle) * radius, std::sin(angle) * radius, 0.0f});
    };
    for (int i = 0; i < sides; ++i) {
        glm::vec3 a = rim(i), b = rim(i + 1);
        // The fan is turned towards the facing here because Triangle, unlike Quad, stores corners
        // in the order given.
        if (glm::dot(glm::cross(a - centre, b - centre), normal) < 0.0f)
            std::swap(a, b);
        Triangle(centre, a, b, color);
    }
}

void LowPolyModel::Tube(glm::vec3 from, glm::vec3 to, float radius, int sides, glm::vec4 color, glm::vec4 endColor) {
    OpenTube(from, to, radius, sides, color);
    // The two ends must differ, or the discs would get a zero facing. The reversed facing of the
    // first disc only mirrors its frame's up axis, and evenly spaced corners starting on the side
    // axis map onto themselves, so both caps still meet the wall's corners.
    const glm::vec3 along = to - from;
    Disc(from, -along, radius, std::max(sides, 3), endColor);
    Disc(to, along, radius, std::max(sides, 3), endColor);
}

void LowPolyModel::Ball(const glm::mat4& at, glm::vec3 radii, int rings, int segments, glm::vec4 color) {
    // Two rings are the least that give the bottom and top poles a band each; a single band would
    // have both its edges shrunk to points.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto point = [&](int ring, int segment) {
        // Ring 0 is the pole at low y and the last ring the one at high y. With 4 rings the steps
        // are 45 degrees.
        const float polar = -kPi / 2.0f + kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float around = 2.0f * kPi * static_cast<float>(segment) / static_cast<float>(segments);
        return radii *
               glm::vec3(std::cos(polar) * std::cos(around), std::sin(polar), std::cos(polar) * std::sin(around));
    };
    const glm::vec3 centre = Point(at, glm::vec3(0.0f));
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            glm::vec3 a = Point(at, point(r, s)), b = Point(at, point(r, s + 1)), c = Point(at, point(r + 1, s + 1)),
                      d = Point(at, point(r + 1, s));
            // The bands at the poles close to a point: triangles there.
            glm::vec3 middle = (a + b + c + d) * 0.25f;
            // The corners are tested after placing, so the outward check also holds for a turned
            // or mirrored matrix.
            auto front = [&](glm::vec3 p, glm::vec3 q, glm::vec3 u) {
                return glm::dot(glm::cross(q - p, u - p), middle - centre) >= 0.0f;
            };
            // At the low pole a and b coincide, so a, c, d is the half with area. At the high pole
            // c and d coincide, which leaves a, b, c.
            if (r == 0) {
                if (!front(a, c, d))
                    std::swap(c, d);
                Triangle(a, c, d, color);
            } else if (r == rings - 1) {
                if (!front(a, b, c))
                    std::swap(b, c);
                Triangle(a, b, c, color);
            } else {
                if (!front(a, b, c))
                    std::swap(b, d);
                Face(a, b, c, d, color);
            }
        }
    }
}

void LowPolyModel::SmoothBall(glm::vec3 centre, float radius, int rings, int segments, glm::vec4 color) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    const uint32_t first = static_cast<uint32_t>(_geometry.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar = -kPi / 2.0f + kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first one's position, so each ring has one vertex more than
        // segments: 4 rings and 6 segments give 5 × 7 = 35 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float around = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 normal(std::cos(polar) * std::cos(around), std::sin(polar),
                                   std::cos(polar) * std::sin(around));
            _geometry.vertices.push_back(centre + normal * radius);
            _geometry.normals.push_back(normal);
            _geometry.colors.push_back(color);
        }
    }
    // One stride steps up a ring, so d lies above a and c above b.
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = first + r * stride + s, b = a + 1, c = a + stride + 1, d = a + stride;
            // Seen from outside, (a, d, c) and (a, c, b) run clockwise. The pole bands close to a point.
            if (r + 1 < static_cast<uint32_t>(rings))
                _geometry.indices.insert(_geometry.indices.end(), {a, d, c});
            if (r > 0)
                _geometry.indices.insert(_geometry.indices.end(), {a, c, b});
        }
    }
}

MeshGeometry LowPolyModel::Shared() {
    // Corners that are the same point of the same face colour and facing are one vertex: the fans of the round
    // parts and the faces that meet flush share theirs, which the renderer then lights once.
    MeshGeometry shared;
    std::map<std::array<float, 10>, uint32_t> index;
    // Walking the indices keeps the triangles and their winding in order, and drops vertices that
    // no triangle uses.
    for (uint32_t i : _geometry.indices) {
        const glm::vec3 p = _geometry.vertices[i], n = _geometry.normals[i];
        const glm::vec4 c = _geometry.colors[i];
        // The floats are compared exactly, so corners a rounding error apart stay separate. A box
        // keeps its 24 vertices, since the three faces meeting at a corner have different normals.
        const std::array<float, 10> key{p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a};
        // The current size is the index a new vertex will get; for a known key the stored index is
        // kept and this one is ignored.
        auto [it, added] = index.try_emplace(key, static_cast<uint32_t>(shared.vertices.size()));
        if (added) {
            shared.vertices.push_back(p);
            shared.normals.push_back(n);
            shared.colors.push_back(c);
        }
        shared.indices.push_back(it->second);
    }
    _geometry = {};
    return shared;
}

Mesh LowPolyModel::Take() {
    return Mesh::Generated(Shared());
}

Mesh LowPolyModel::Take(LowPolyModel& far, float farFrom) {
    // The far builder must be a different one: Shared empties the builder it is called on, so
    // passing this one would leave one of the two shapes without geometry.
    return Mesh::Generated(Shared(), far.Shared(), farFrom);
}

} // namespace lr
