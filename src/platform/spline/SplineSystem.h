#pragma once

#include "platform/core/FrameSystem.h"

#include <vector>

namespace lr {

class SplineFollower;

// Advances the enabled spline followers by the frame's game time, in the order they were enabled (a follower
// enabled again goes to the back). Followers enabled during a pass move from the next frame; followers disabled
// during a pass do not move in it.
class SplineSystem : public FrameSystem {
public:
    explicit SplineSystem(World& world) : FrameSystem(world) {}

    int order() const override { return 100; }
    void Animate(float deltaTime) override;

    // Called by followers as they are enabled and disabled.
    void Register(SplineFollower& follower);
    void Unregister(SplineFollower& follower);
    int followerCount() const;

private:
    std::vector<SplineFollower*> _followers; // null: unregistered during a pass, erased after it
    bool _animating = false;
    bool _holes = false;
};

} // namespace lr
