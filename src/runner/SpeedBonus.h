#pragma once

#include "platform/framework/Pickable.h"

namespace lr::Runner {

// A pick-up that runs the level faster for a while, through the level manager's temporary speed multiplier.
class SpeedBonus : public Pickable {
public:
    float SpeedFactor = 2;    // times the level speed
    float EffectDuration = 5; // game seconds

protected:
    void ObjectPicked() override;
};

} // namespace lr::Runner
