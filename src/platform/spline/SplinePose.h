#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lr {

// Where a path puts something at one fraction of its length, in world space. `direction` is the unit tangent
// toward the end of the path, `up` is a unit vector at right angles to it, and `rotation` turns the local axes
// onto (right, up, direction).
struct SplinePose {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    double percent = 0.0;

    // Sideways, to the right of the direction of the path (left-handed: right = up x forward).
    glm::vec3 right() const { return glm::cross(up, direction); }
};

} // namespace lr
