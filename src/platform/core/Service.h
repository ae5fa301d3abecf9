#pragma once

namespace lr {

class World;

// One of the world's services (physics, tweens, the UI, the SDK stand-ins, ...). Each is registered with the world
// when the world is built (World::Register) and lives as long as the world; objects find it with World::System.
// A service that takes part in the frame is a FrameSystem.
class Service {
public:
    explicit Service(World& world) : _world(world) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

protected:
    World& world() const { return _world; }

private:
    World& _world;
};

} // namespace lr
