/*
 * Reads the level's two speed bounds once at scene start, then turns the current speed into a flow
 * speed every frame and hands it to the renderer. Later changes to those bounds are not followed.
 */
#include "runner/WaterSpeed.h"

#include "platform/core/World.h"
#include "platform/framework/LevelManager.h"
#include "platform/media/Renderer.h"

namespace lr::Runner {

void WaterSpeed::OnSceneStart() {
    if (const LevelManager* level = world().Singleton<LevelManager>()) {
        _minLevelSpeed = level->InitialSpeed;
        _maxLevelSpeed = level->MaximumSpeed;
    }
}

void WaterSpeed::OnFrame() {
    const LevelManager* level = world().Singleton<LevelManager>();
    Renderer* renderer = gameObject().GetComponent<Renderer>();
    if (!level || !renderer) {
        if (!_warned) {
            _warned = true;
            Report(std::string(!level ? "no level manager in the scene" : "no renderer on it") +
                   "; the water does not follow the level speed");
        }
        return;
    }
    _levelSpeed = level->Speed;
    const float range = _maxLevelSpeed - _minLevelSpeed;
    // With level speeds 10 to 30 and water speeds 1 to 3, a level speed of 20 gives 1 + 10 / 20 *
    // 2 = 2. Equal bounds are handled apart because they would divide by zero.
    _newSpeed = range == 0.0f ? MinimumWaterSpeed
                              : MinimumWaterSpeed +
                                    (_levelSpeed - _minLevelSpeed) / range * (MaximumWaterSpeed - MinimumWaterSpeed);
    renderer->SetFloat(kFlowSpeedProperty, _newSpeed);
}

} // namespace lr::Runner
