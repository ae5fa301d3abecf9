#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

namespace lr {

class World;

// A perspective camera looking along its object's forward axis (+z). The renderer draws the scene through the
// main camera.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;     // world units
    float farClip = 1000.0f;   // world units

    // The enabled camera on an active object tagged "MainCamera" (the first one created), else the first enabled
    // camera; null when there is none. Looked up on each call, so it follows cameras that come and go.
    static Camera* Main(World& world);

    // Left-handed view and projection (depth -1..1) for a window of `aspect` = width / height. Out-of-range
    // values (a field of view outside 1..179, clip planes in the wrong order) are brought into range, never NaN.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
};

} // namespace lr
