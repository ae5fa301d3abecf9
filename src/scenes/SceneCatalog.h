#pragma once

#include "platform/core/ReplayFile.h"

#include <memory>

namespace lr {

class LevelData;
class SceneRegistry;

// Registers every scene of the game by name: "Boot", the first scene of every run, "Level1" to "Level12", built
// from `levels`, and the runner module's "RunnerSplash", "StartScreen", "RunnerDemo" and "TreadmillDemo".
void RegisterScenes(SceneRegistry& scenes, std::shared_ptr<const LevelData> levels);

// As above with the game's own level file. If that file cannot be used, only "Boot" is registered, and it logs
// why and builds nothing, so that no level starts on bad data.
void RegisterScenes(SceneRegistry& scenes);

// What a replay of the game may name: every control its screens, its ads and the runner scenes show, and the input
// buttons.
ReplayNames GameReplayNames();

} // namespace lr
