/*
 * Describes the collider as a sphere, passing both fields through the inherited checks.
 */
#include "platform/physics/SphereCollider.h"

namespace lr {

Collider::Shape SphereCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.center = CheckedPoint(center, "center");
    s.radius = CheckedLength(radius, "radius");
    return s;
}

} // namespace lr
