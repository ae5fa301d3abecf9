#include "platform/physics/SphereCollider.h"

namespace lr {

Collider::Shape SphereCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    s.center = CheckedPoint(center, "SphereCollider", "center");
    s.radius = CheckedLength(radius, "SphereCollider", "radius");
    return s;
}

} // namespace lr
