#pragma once

#include "platform/media/Mesh.h"

#include <glm/glm.hpp>

namespace lr {

// Builds a flat-shaded model in code: boxes, tapered boxes, beams and tubes between two points, and low balls,
// every face one colour and lit as one flat face. A model is built in its own space from many parts and drawn as
// one mesh, so a car is one draw however many lights and windows it has. Faces are wound clockwise seen from
// outside, as the renderer expects of generated meshes.
class LowPolyModel {
public:
    // Where a part sits in the model: at `position`, turned by `euler` degrees (z first, then x, then y, as the
    // scene's objects turn).
    static glm::mat4 At(glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f));

    // A box of `size` centred on the part's origin.
    void Box(const glm::mat4& at, glm::vec3 size, glm::vec4 color);
    // A box `size` wide, high and long whose top face is only `top` wide (x) and long (z), its centre moved
    // `topShift` forward (+z): a cabin with raked glass, a fuel tank, a fairing.
    void Tapered(const glm::mat4& at, glm::vec3 size, glm::vec2 top, float topShift, glm::vec4 color);
    // A box from `from` to `to`, `thickness` across; its sides face the model's x axis where they can.
    void Beam(glm::vec3 from, glm::vec3 to, glm::vec2 thickness, glm::vec4 color);
    // A prism of `sides` faces from `from` to `to`, `radius` round, with flat ends of `endColor`, or open ended.
    void Tube(glm::vec3 from, glm::vec3 to, float radius, int sides, glm::vec4 color, glm::vec4 endColor);
    void Tube(glm::vec3 from, glm::vec3 to, float radius, int sides, glm::vec4 color) {
        Tube(from, to, radius, sides, color, color);
    }
    void OpenTube(glm::vec3 from, glm::vec3 to, float radius, int sides, glm::vec4 color);
    // A flat round of `sides` corners about `centre`, `radius` round, facing `facing`.
    void Disc(glm::vec3 centre, glm::vec3 facing, float radius, int sides, glm::vec4 color);
    // A ball of `radii` round the part's origin, `rings` bands from pole to pole (y) of `segments` faces each.
    void Ball(const glm::mat4& at, glm::vec3 radii, int rings, int segments, glm::vec4 color);
    // A round ball of `radius` about `centre`, smooth-shaded (its normals point out from the centre): a bubble, a
    // lens. Enough faces that its outline reads as a circle.
    void SmoothBall(glm::vec3 centre, float radius, int rings, int segments, glm::vec4 color);
    // A flat face through four corners in order round it, seen from the side it faces; its front is the side
    // from which the corners run clockwise.
    void Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);
    // A flat triangle, front as for Face.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color);

    size_t vertexCount() const { return _geometry.vertices.size(); }
    // The model as a mesh; the builder is left empty.
    Mesh Take();
    // The same, drawn as `far` (a plainer build of the model) from `farFrom` world units away; both builders are
    // left empty.
    Mesh Take(LowPolyModel& far, float farFrom);

private:
    // The geometry with the corners that coincide shared; the builder is left empty.
    MeshGeometry Shared();
    // A face of the box-like parts: its corners given in the part's space, its normal worked out from them.
    void Quad(const glm::mat4& at, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);
    void Corners(const glm::mat4& at, const glm::vec3 (&corners)[8], glm::vec4 color);

    MeshGeometry _geometry;
};

} // namespace lr
