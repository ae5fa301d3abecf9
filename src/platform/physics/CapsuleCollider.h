#pragma once

#include "platform/physics/Collider.h"

namespace lr {

// A capsule at `center` in the object's space: `height` from tip to tip along axis `direction` (0 = x, 1 = y,
// 2 = z), rounded with `radius`. A height below twice the radius gives a sphere. The radius grows with the larger
// scale of the two other axes; the height with the scale of its own axis.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, glm::vec3 center = glm::vec3(0.0f))
        : center(center), radius(radius), height(height), direction(direction) {}

    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Shape shape() const override;
};

} // namespace lr
