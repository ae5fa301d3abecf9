/*
 * Builds the box description from the component's fields, replacing unusable values in the
 * returned copy while the fields themselves stay as set.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace lr {

namespace {
bool Positive(float value) {
    return std::isfinite(value) && value > 0.0f;
}
} // namespace

Collider::Shape BoxCollider::shape() const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center = CheckedPoint(center, "center");
    s.size = size;
    if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z)) {
        char text[160];
        std::snprintf(text, sizeof text, "size (%g, %g, %g) is not positive on every axis; using %g where it is not",
                      size.x, size.y, size.z, kMinimumSize);
        WarnOnce(text);
        // Each axis is judged alone: (2, -1, 3) becomes (2, kMinimumSize, 3), and NaN or infinity
        // is replaced the same way.
        for (int axis = 0; axis < 3; ++axis) {
            if (!Positive(size[axis]))
                s.size[axis] = kMinimumSize;
        }
    }
    return s;
}

} // namespace lr
