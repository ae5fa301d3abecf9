#pragma once

#include "app/FrameLoop.h"

namespace lr {

// The game without a window: logic frames back to back, as fast as the machine allows, nothing drawn and no
// sound device.
class HeadlessLoop : public FrameLoop {
public:
    void Attach(World&, bool) override {}
    int Run(World& world, const std::function<bool()>& done) override;
};

} // namespace lr
