#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

namespace lr {

// The look of a level that is not on any one object: the sky behind everything and the fog that hides the far
// road. The renderer reads it from the scene; play never does.
class LevelTheme : public Behaviour {
public:
    glm::vec4 sky{0.53f, 0.81f, 0.92f, 1.0f};
    glm::vec4 fog{0.84f, 0.93f, 0.97f, 1.0f};
    float fogStart = 90.0f; // world units from the camera where the fog begins
    float fogEnd = 260.0f;  // and where it hides everything
};

} // namespace lr
