#pragma once

#include "autoplay/ScreenView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace lr {

class World;

// Reads the screen into a ScreenView, one look a frame. Picking the road's cars, bombs and pickups out of all the
// world's objects is the costly part of a look, so the reader keeps its lists of them and picks them out afresh
// only when the world has made new objects since; each look then takes how they are drawn at that moment.
class ScreenReader {
public:
    // Along the road, the stretch in sight around the rider: what lies beyond it is not looked at.
    static constexpr float kSightBehind = 15.0f;
    static constexpr float kSightAhead = 150.0f;

    explicit ScreenReader(World& world) : _world(world) {}

    ScreenView Look();

private:
    void LookAtScreens(ScreenView& view);
    void LookAtRoad(ScreenView& view);
    void FindRoadThings();

    World& _world;
    uint64_t _objectsMade = std::numeric_limits<uint64_t>::max(); // the world's count when the lists were made
    std::vector<Ref<GameObject>> _cars;                           // their visible bodies
    std::vector<Ref<GameObject>> _bombs;
    std::vector<Ref<GameObject>> _coins;
    std::vector<Ref<GameObject>> _heals;
};

} // namespace lr
