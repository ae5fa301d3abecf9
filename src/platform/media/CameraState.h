#pragma once

#include <glm/glm.hpp>

#include <optional>

namespace lr {

class World;

// What the run summary tells of the main camera.
struct CameraState {
    glm::vec3 position{0.0f}; // world
    float fieldOfView = 0.0f; // degrees
    float pitch = 0.0f;       // degrees of the view below the horizontal; negative looking up
};

// The main camera's state, or nothing when the scene has no camera.
std::optional<CameraState> DescribeMainCamera(World& world);

} // namespace lr
