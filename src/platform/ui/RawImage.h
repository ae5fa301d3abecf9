#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

#include <string>

namespace lr {

// A texture stretched over the UIRect of its object, drawn while enabled on an active object. Scrolling
// backgrounds move its texture offset.
class RawImage : public Behaviour {
public:
    RawImage() = default;
    explicit RawImage(std::string texture, glm::vec4 color = glm::vec4(1.0f))
        : texture(std::move(texture)), color(color) {}

    std::string texture;           // texture id
    glm::vec4 color{1.0f};         // RGBA, 0..1
    glm::vec2 textureScale{1.0f};  // repeats of the texture across the rect
    glm::vec2 textureOffset{0.0f}; // in texture widths and heights; the texture repeats
};

} // namespace lr
