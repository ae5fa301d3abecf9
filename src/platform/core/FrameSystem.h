#pragma once

namespace lr {

class World;

// A service of the platform layer that the runtime steps at fixed points of the frame (physics, spline followers,
// tweens, UI hit-testing). Systems are made with World::System<T>() and live as long as the world.
class FrameSystem {
public:
    explicit FrameSystem(World& world) : _world(world) {}
    virtual ~FrameSystem() = default;
    FrameSystem(const FrameSystem&) = delete;
    FrameSystem& operator=(const FrameSystem&) = delete;

    // Systems of a phase run in ascending order; ties keep the order of creation.
    virtual int order() const { return 0; }
    // After the frame's input snapshot is taken (step 1).
    virtual void AfterInput() {}
    // One physics step of `dt` game seconds, followed by its contact callbacks (step 3).
    virtual void FixedStep(float) {}
    // Moves followers and tweens by the frame's game time (step 6).
    virtual void Animate(float) {}

protected:
    World& world() const { return _world; }

private:
    World& _world;
};

} // namespace lr
