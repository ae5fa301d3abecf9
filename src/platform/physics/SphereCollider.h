#pragma once

#include "platform/physics/Collider.h"

namespace lr {

// A sphere at `center` in the object's space. Its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, glm::vec3 center = glm::vec3(0.0f)) : center(center), radius(radius) {}

    glm::vec3 center{0.0f};
    float radius = 0.5f;

    Shape shape() const override;
};

} // namespace lr
