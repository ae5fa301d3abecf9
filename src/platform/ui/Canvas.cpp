#include "platform/ui/Canvas.h"

#include "platform/core/World.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace lr {

float Canvas::ScaleFactor(glm::vec2 window, glm::vec2 reference, float match, ScaleMode mode) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!positive(reference.x) || !positive(reference.y))
        reference = {540.0f, 960.0f};
    if (!positive(window.x) || !positive(window.y))
        return 1.0f;
    if (mode == ScaleMode::Expand)
        return std::min(window.x / reference.x, window.y / reference.y);
    float m = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
    float logWidth = std::log2(window.x / reference.x);
    float logHeight = std::log2(window.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

glm::vec2 Canvas::windowSize() const {
    return world().System<UISystem>().windowSize();
}

float Canvas::scaleFactor() const {
    return ScaleFactor(windowSize(), referenceResolution, matchWidthOrHeight, scaleMode);
}

void Canvas::OnCreate() {
    // A canvas needs the world's UI system (hit-testing, controls pressed by name): a world built without one
    // stops here, saying so.
    world().System<UISystem>();
}

} // namespace lr
