#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

namespace lr {

// Turns its object steadily about one of its own axes, in game time, for looks only (a coin on the road, a
// pickup that catches the eye). It stands still while the game is paused.
class Spinner : public Behaviour {
public:
    Spinner() = default;
    explicit Spinner(float degreesPerSecond, glm::vec3 axis = glm::vec3(0.0f, 1.0f, 0.0f))
        : degreesPerSecond(degreesPerSecond), axis(axis) {}

    float degreesPerSecond = 180.0f;
    glm::vec3 axis{0.0f, 1.0f, 0.0f}; // in the object's parent space; need not be unit length

protected:
    void OnFrame() override;
};

} // namespace lr
