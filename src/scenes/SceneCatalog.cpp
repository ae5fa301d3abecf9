#include "scenes/SceneCatalog.h"

#include "platform/core/SceneRegistry.h"
#include "platform/core/World.h"

namespace lr {

void RegisterScenes(SceneRegistry& scenes) {
    // The boot scene holds what outlives every level; the level loader joins it with the level scenes.
    scenes.Register("Boot", [](World& world) { world.CreateObject("Boot"); });
}

} // namespace lr
