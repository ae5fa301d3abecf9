/*
 * Condenses the main camera into a plain value, read at the moment of the call.
 */
#include "platform/media/CameraState.h"

#include "platform/core/World.h"
#include "platform/media/Camera.h"

#include <algorithm>
#include <cmath>

namespace lr {

std::optional<CameraState> DescribeMainCamera(World& world) {
    Camera* camera = Camera::Main(world);
    if (!camera)
        return std::nullopt;
    const glm::vec3 forward = camera->transform().forward();
    // Rounding can leave forward.y slightly beyond 1, where asin gives NaN. A forward.y of -0.5
    // gives a pitch of 30.
    const float pitch = glm::degrees(std::asin(std::clamp(-forward.y, -1.0f, 1.0f)));
    return CameraState{camera->transform().position(), camera->fieldOfView, pitch};
}

} // namespace lr
