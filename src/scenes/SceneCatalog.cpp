/*
 * Ties scene names to the functions that build them, and gathers the names a replay may use.
 * Registering builds nothing yet: the stored functions get their World later. Those that need
 * level data share ownership of it, so it outlives the call that loaded it.
 */
#include "scenes/SceneCatalog.h"

#include "level/SceneLoader.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/ButtonNames.h"
#include "scenes/BootScene.h"
#include "scenes/LevelData.h"
#include "scenes/LevelScene.h"
#include "scenes/RunnerDemoScene.h"
#include "scenes/RunnerSplashScene.h"
#include "scenes/StartScreenScene.h"
#include "scenes/TreadmillDemoScene.h"

#include <string>

namespace lr {

void RegisterScenes(SceneRegistry& scenes, std::shared_ptr<const LevelData> levels) {
    scenes.Register("Boot", BootScene::Build);
    for (const LevelSettings& level : levels->levels()) {
        // Copied out of the loop's element, so that each builder keeps its own number.
        int number = level.level;
        scenes.Register(SceneLoader::LevelSceneName(number),
                        [levels, number](World& world) { LevelScene::Build(world, *levels, number); });
    }
    // The runner module's scenes.
    scenes.Register(RunnerSplashScene::kName, RunnerSplashScene::Build);
    scenes.Register(StartScreenScene::kName, StartScreenScene::Build);
    scenes.Register(RunnerDemoScene::kName, RunnerDemoScene::Build);
    scenes.Register(TreadmillDemoScene::kName, [levels](World& world) { TreadmillDemoScene::Build(world, *levels); });
}

void RegisterScenes(SceneRegistry& scenes) {
    std::string error;
    if (std::optional<LevelData> levels = LevelData::LoadGameFile(&error)) {
        // Ownership moves into a shared pointer here, and the other overload registers "Boot"
        // along with the rest.
        RegisterScenes(scenes, std::make_shared<const LevelData>(std::move(*levels)));
        return;
    }
    // The error text is captured by value, since the local string is gone when the scene is built.
    scenes.Register("Boot", [error](World& world) { world.log().Write("The level data cannot be used: " + error); });
}

ReplayNames GameReplayNames() {
    ReplayNames names;
    // Assigned first and then appended to, so the three lists follow one another in the result.
    names.controls.assign(ButtonNames::all.begin(), ButtonNames::all.end());
    names.controls.insert(names.controls.end(), ButtonNames::ads.begin(), ButtonNames::ads.end());
    names.controls.insert(names.controls.end(), ButtonNames::runner.begin(), ButtonNames::runner.end());
    names.keys.assign(Input::kActionNames.begin(), Input::kActionNames.end());
    return names;
}

} // namespace lr
