#pragma once

#include <functional>

namespace lr {

class World;

// The game without a window: logic frames back to back, as fast as the machine allows, nothing drawn and no
// sound device.
class HeadlessLoop {
public:
    // Runs frames until `done` says so before a frame. Returns 0.
    static int Run(World& world, const std::function<bool()>& done);
};

} // namespace lr
