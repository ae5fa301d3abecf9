#include "autoplay/DragSteering.h"

#include <algorithm>
#include <cmath>

namespace lr {

namespace {

constexpr float kPressHeight = 0.62f; // of the window's height, from the top
// A new reading moves the feel this far toward itself, so that one odd frame (a press anchored late, a bump)
// does not throw the steering off.
constexpr float kLearningRate = 0.5f;

} // namespace

glm::vec2 DragSteering::PressPoint(glm::vec2 window) {
    return glm::round(glm::vec2(window.x * 0.5f, window.y * kPressHeight));
}

float DragSteering::MaxShift(glm::vec2 window) const {
    // The pointer stays a pixel inside the window on either side.
    const float room = std::max(PressPoint(window).x - 1.0f, 0.0f);
    return room * _unitsPerPixel;
}

float DragSteering::PointerFor(float shift, glm::vec2 window) const {
    const float press = PressPoint(window).x;
    const float offset = std::round(shift / _unitsPerPixel);
    return std::clamp(press + offset, 1.0f, std::max(window.x - 1.0f, 1.0f));
}

float DragSteering::PointerToward(float pointer, float shift, glm::vec2 window) const {
    const float step = std::max(std::round(window.x * kFingerShare), 1.0f);
    return std::clamp(PointerFor(shift, window), pointer - step, pointer + step);
}

void DragSteering::Observe(float offset, float moved) {
    if (std::abs(offset) < kLearnFromPixels || !std::isfinite(moved))
        return;
    const float reading = moved / offset;
    // A drag that moved the rider the wrong way, or not at all, was not the drag the rider answered (a press that
    // anchored somewhere else, a frame the rider stood still): nothing to learn.
    if (!(reading > 0.0f) || reading > _unitsPerPixel * 8.0f || reading < _unitsPerPixel / 8.0f)
        return;
    _unitsPerPixel += (reading - _unitsPerPixel) * kLearningRate;
}

} // namespace lr
