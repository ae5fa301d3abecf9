#pragma once

#include "platform/core/Behaviour.h"

#include <glm/glm.hpp>

#include <optional>

namespace lr {

// Rolls a wheel with its vehicle, for looks only: after everything has moved in a frame, turns its object about
// its own x axis (the axle) by the distance it travelled along its parent's forward axis, so that a wheel of
// `radius` turns as if it rolled on the road, forward or backward, whatever moves the vehicle. A jump of more
// than `maxStep` in one frame (a copy placed, a vehicle set back on its road) turns it not at all.
class WheelSpin : public Behaviour {
public:
    WheelSpin() = default;
    explicit WheelSpin(float radius) : radius(radius) {}

    float radius = 0.35f;  // world units
    float maxStep = 10.0f; // world units in one frame

protected:
    void OnLateFrame() override;
    void OnDisable() override { _last.reset(); }

private:
    std::optional<glm::vec3> _last; // where the wheel was at the end of the last frame
};

} // namespace lr
