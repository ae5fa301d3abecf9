#pragma once

#include <functional>

namespace lr {

class World;

// What runs the game's frames once the world is built: HeadlessLoop, or the window's loop (WindowLoop, loaded
// with the window module).
class FrameLoop {
public:
    virtual ~FrameLoop() = default;

    // Before the world boots: wires the loop to the world (for a window: its size, input, drawing, rumble and
    // sound). When `inputGiven` (a replay or the bot drives the run), that source stays the input.
    virtual void Attach(World& world, bool inputGiven) = 0;

    // Runs frames until `done` says so before a frame (or the window is closed). Returns 0, or 1 when something
    // the run was asked for (a screenshot) failed.
    virtual int Run(World& world, const std::function<bool()>& done) = 0;
};

} // namespace lr
