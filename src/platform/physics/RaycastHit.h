#pragma once

#include <glm/glm.hpp>

namespace lr {

class Collider;

// The nearest collider a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

} // namespace lr
