#pragma once

#include "platform/core/Service.h"

namespace lr {

// A service that the runtime steps at fixed points of the frame (physics, spline followers, tweens, UI
// hit-testing, sound).
class FrameSystem : public Service {
public:
    using Service::Service;

    // Systems of a phase run in ascending order; ties keep the order of registration.
    virtual int order() const { return 0; }
    // After the frame's input snapshot is taken (step 1).
    virtual void AfterInput() {}
    // One physics step of `dt` game seconds, followed by its contact callbacks (step 3).
    virtual void FixedStep(float) {}
    // Moves followers and tweens by the frame's game time (step 6).
    virtual void Animate(float) {}
};

} // namespace lr
