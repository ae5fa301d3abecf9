#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

#include <string>

namespace lr {

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

// A text label drawn in the UIRect of its object while enabled on an active object.
class Text : public Behaviour {
public:
    Text() = default;
    explicit Text(std::string text, float fontSize = 36.0f, glm::vec4 color = glm::vec4(1.0f))
        : text(std::move(text)), fontSize(fontSize), color(color) {}

    std::string text;       // UTF-8; '\n' breaks lines
    float fontSize = 36.0f; // reference pixels, scaled with the canvas
    glm::vec4 color{1.0f};  // RGBA, 0..1
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
};

} // namespace lr
