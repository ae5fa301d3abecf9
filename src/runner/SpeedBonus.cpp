/*
 * Passes SpeedFactor and EffectDuration to the level manager when picked; without a level manager
 * the speed stays as it is.
 */
#include "runner/SpeedBonus.h"

#include "platform/core/World.h"
#include "platform/framework/LevelManager.h"

namespace lr::Runner {

void SpeedBonus::ObjectPicked() {
    if (LevelManager* level = world().Singleton<LevelManager>())
        level->TemporarilyMultiplySpeed(SpeedFactor, EffectDuration);
}

} // namespace lr::Runner
