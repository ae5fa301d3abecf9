#pragma once

namespace lr {

class SceneRegistry;

// Registers every scene of the game by name. "Boot" is the first scene of every run.
void RegisterScenes(SceneRegistry& scenes);

} // namespace lr
