/*
 * Gives colliders their shared behaviour: scaling a shape, measuring its world box, finding its
 * body, joining and leaving the physics world, and checking values. bounds() asks the derived
 * class for its local shape on each call, passes it through Scaled, then turns and moves the
 * result by the transform. The checks swap a bad value for a usable one and report it through
 * WarnOnce.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace lr {

namespace {
bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
} // namespace

// The centre keeps the sign of the scale, so a mirrored object mirrors its offset, while lengths
// use the absolute value.
Collider::Shape Collider::Scaled(const Shape& shape, glm::vec3 scale) {
    glm::vec3 s = glm::abs(scale);
    Shape scaled = shape;
    scaled.center = shape.center * scale;
    scaled.size = shape.size * s;
    switch (shape.kind) {
    case Shape::Kind::Sphere:
        scaled.radius = shape.radius * std::max({s.x, s.y, s.z});
        break;
    case Shape::Kind::Capsule: {
        int axis = shape.direction;
        // The remainder picks the two other axes: for direction 1 and scale (2, 3, -4) the radius
        // grows by max(4, 2) = 4 and the height by 3.
        scaled.radius = shape.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        scaled.height = shape.height * s[axis];
        break;
    }
    default:
        break;
    }
    return scaled;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    glm::vec3 scale = t.lossyScale();
    if (!Finite(position) || !Finite(rotation) || !Finite(scale))
        return Bounds{};

    Shape local = shape();
    Shape world = Scaled(local, scale);
    glm::vec3 center = position + rotation * world.center;
    glm::mat3 turn = glm::mat3_cast(rotation);
    // Absolute rotation columns give the upright box around a turned one: half-extents (1, 1, 1)
    // turned 45 degrees about z reach about (1.41, 1.41, 1).
    glm::mat3 reach(glm::abs(turn[0]), glm::abs(turn[1]), glm::abs(turn[2]));
    switch (world.kind) {
    case Shape::Kind::Box:
        return {center, reach * (world.size * 0.5f)};
    case Shape::Kind::Sphere:
        return {center, glm::vec3(world.radius)};
    case Shape::Kind::Capsule: {
        // The height includes the round ends: height 2 and radius 0.5 leave a half segment of 0.5,
        // and a height below twice the radius leaves 0, a sphere.
        float halfSegment = std::max(0.0f, world.height * 0.5f - world.radius);
        glm::vec3 axis(0.0f);
        axis[world.direction] = 1.0f;
        return {center, glm::abs(rotation * axis) * halfSegment + glm::vec3(world.radius)};
    }
    case Shape::Kind::Mesh: {
        if (!world.mesh)
            return {position, glm::vec3(0.0f)};
        bool any = false;
        glm::vec3 lo(0.0f), hi(0.0f);
        for (glm::vec3 vertex : world.mesh->vertices) {
            if (!Finite(vertex))
                continue;
            // Vertices take the signed scale here, since Scaled leaves the mesh as it is.
            glm::vec3 p = position + rotation * (scale * vertex);
            lo = any ? glm::min(lo, p) : p;
            hi = any ? glm::max(hi, p) : p;
            any = true;
        }
        return any ? Bounds::FromMinMax(lo, hi) : Bounds{position, glm::vec3(0.0f)};
    }
    }
    return {};
}

// Searches this object first and then its parents, so the nearest enabled body wins; null when
// there is none.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>()) {
            if (body->enabled() && !body->destroyed())
                return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    world().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (auto* physics = world().FindSystem<PhysicsWorld>())
        physics->Remove(*this);
}

void Collider::OnDestroy() {
    if (auto* physics = world().FindSystem<PhysicsWorld>())
        physics->Forget(*this);
}

// One flag serves the whole collider, not each problem: once a bad centre is reported, a bad
// radius found later is replaced silently.
void Collider::WarnOnce(std::string_view problem) const {
    if (_warned)
        return;
    _warned = true;
    Report(problem);
}

float Collider::CheckedLength(float value, std::string_view what) const {
    if (std::isfinite(value) && value > 0.0f)
        return value;
    WarnOnce(std::string(what) + " " + Format(value) + " is not positive; using " + Format(kMinimumSize));
    return kMinimumSize;
}

glm::vec3 Collider::CheckedPoint(glm::vec3 value, std::string_view what) const {
    if (Finite(value))
        return value;
    WarnOnce(std::string(what) + " is not finite; using (0, 0, 0)");
    return glm::vec3(0.0f);
}

} // namespace lr
