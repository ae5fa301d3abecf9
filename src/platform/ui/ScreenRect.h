#pragma once

#include <glm/glm.hpp>

namespace lr {

// A rectangle in window pixels: x to the right from the left edge, y down from the top (as pointer positions).
struct ScreenRect {
    glm::vec2 min{0.0f}; // top-left corner
    glm::vec2 max{0.0f}; // bottom-right corner

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included; an empty rectangle contains nothing.
    bool Contains(glm::vec2 point) const {
        return max.x > min.x && max.y > min.y && point.x >= min.x && point.x <= max.x && point.y >= min.y &&
               point.y <= max.y;
    }
    bool operator==(const ScreenRect&) const = default;
};

} // namespace lr
