#pragma once

#include "platform/physics/Collider.h"

namespace lr {

// A box, centred at `center` in the object's space, `size` long on each axis before the object's scale.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) : center(center), size(size) {}

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    Shape shape() const override;
};

} // namespace lr
