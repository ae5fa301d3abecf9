#pragma once

#include "platform/core/Behaviour.h"

#include <optional>
#include <string>
#include <string_view>

namespace lr {

// The level loader of the boot scene. It outlives every scene change, loads the stored level at launch and
// advances the stored level when the player moves on from a won level.
class SceneLoader : public Behaviour {
public:
    // Levels in one cycle; after the last one the chain starts again at the first.
    static constexpr int kLevelsInCycle = 12;

    // Advances "level" (after 12 back to 1, counting one more "cycle"), flushes the store and loads that level.
    // A stored level outside 1..12 advances from the level scene being played instead.
    void LoadNextLevel();

    static std::string LevelSceneName(int level);
    // The number of a level scene's name, or nothing for a name that is not "Level1" to "Level12".
    static std::optional<int> LevelOfScene(std::string_view sceneName);

protected:
    void OnSceneStart() override;

private:
    Routine StartDelay();
};

} // namespace lr
