#pragma once

#include "platform/framework/Pickable.h"

#include <cstdint>

namespace lr::Runner {

// A pick-up worth points to the game manager. (The rider's coins, counted toward a level's reward, are another
// thing.)
class Coin : public Pickable {
public:
    int32_t PointsToAdd = 10;

protected:
    void ObjectPicked() override;
};

} // namespace lr::Runner
