#pragma once

#include "platform/core/Behaviour.h"

namespace lr::Runner {

// Maps the level speed onto the flow of a water surface: the float shader property "_FlowSpeedY" of the
// renderer on its object goes from MinimumWaterSpeed at the level manager's initial speed to MaximumWaterSpeed at
// its maximum speed, in a straight line that carries on past both ends (a temporary speed-up flows faster still).
// Where the level manager's two speeds are equal there is no line to follow, and the water flows at
// MinimumWaterSpeed.
class WaterSpeed : public Behaviour {
public:
    static constexpr const char* kFlowSpeedProperty = "_FlowSpeedY";

    float MinimumWaterSpeed = 0;
    float MaximumWaterSpeed = 0;

protected:
    void OnSceneStart() override;
    void OnFrame() override;

    float _levelSpeed = 0;
    float _minLevelSpeed = 0;
    float _maxLevelSpeed = 0;
    float _newSpeed = 0;

private:
    bool _warned = false;
};

} // namespace lr::Runner
