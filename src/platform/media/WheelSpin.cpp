#include "platform/media/WheelSpin.h"

#include "platform/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace lr {

void WheelSpin::OnLateFrame() {
    Transform& own = transform();
    const glm::vec3 now = own.position();
    const std::optional<glm::vec3> last = _last;
    _last = now;
    if (!last || !(radius > 0.0f))
        return;
    const glm::vec3 moved = now - *last;
    if (!(glm::length(moved) <= maxStep))
        return;
    const Transform* parent = own.parent();
    const glm::vec3 forward = parent ? parent->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
    // Turning about +x by a positive angle carries the top of the wheel forward: it rolls forward.
    const float angle = glm::dot(moved, forward) / radius;
    if (angle == 0.0f || !std::isfinite(angle))
        return;
    own.SetLocalRotation(glm::normalize(own.localRotation() * glm::angleAxis(angle, glm::vec3(1.0f, 0.0f, 0.0f))));
}

} // namespace lr
