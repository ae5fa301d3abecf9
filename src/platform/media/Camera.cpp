/*
 * Picks the camera a frame is seen through and turns its pose and lens fields into glm matrices.
 * Nothing is cached, so a changed field shows in the next call.
 */
#include "platform/media/Camera.h"

#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace lr {

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    for (Camera* camera : world.FindAll<Camera>()) {
        if (!camera->enabled())
            continue;
        if (camera->gameObject().CompareTag("MainCamera"))
            return camera;
        // Only a fallback: a tagged camera later in the list still wins.
        if (!first)
            first = camera;
    }
    return first;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Finiteness is tested first because std::clamp would pass a NaN through.
    float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
    float nearPlane = std::isfinite(nearClip) && nearClip > 0.0f ? nearClip : 0.3f;
    // Compared with the corrected near plane: near 5 and far 2 give a far plane of 1005.
    float farPlane = std::isfinite(farClip) && farClip > nearPlane ? farClip : nearPlane + 1000.0f;
    if (!std::isfinite(aspect) || aspect <= 0.0f)
        aspect = 1.0f;
    return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearPlane, farPlane);
}

} // namespace lr
