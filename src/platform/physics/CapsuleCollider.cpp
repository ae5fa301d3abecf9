/*
 * Describes the capsule before scaling, with radius and height checked separately and not against
 * each other.
 */
#include "platform/physics/CapsuleCollider.h"

#include <string>

namespace lr {

Collider::Shape CapsuleCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    s.center = CheckedPoint(center, "center");
    s.radius = CheckedLength(radius, "radius");
    s.height = CheckedLength(height, "height");
    // Collider uses the axis as a vector index, so it must stay within 0 to 2.
    if (direction >= 0 && direction <= 2) {
        s.direction = direction;
    } else {
        WarnOnce("direction " + std::to_string(direction) + " is not 0, 1 or 2; using 1 (y)");
        s.direction = 1;
    }
    return s;
}

} // namespace lr
