/*
 * Turns the controls of a scene into calls on the scene's singletons, which are looked up on each
 * call rather than kept as pointers. When the level or game manager is absent, the handler reports
 * what it lacked and does nothing else.
 */
#include "level/LevelSelector.h"

#include "platform/core/World.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/HighScore.h"
#include "platform/framework/LevelManager.h"

namespace lr {

void LevelSelector::Missing(const std::string& what) const {
    Report("no " + what + " in the scene");
}

void LevelSelector::GoToLevel() {
    if (LevelManager* level = world().Singleton<LevelManager>())
        level->GotoLevel(LevelName);
    else
        Missing("level manager to go to " + LevelName);
}

// Goes to the scene that is active now, so LevelName plays no part here.
void LevelSelector::RestartLevel() {
    if (LevelManager* level = world().Singleton<LevelManager>())
        level->GotoLevel(world().activeSceneName());
    else
        Missing("level manager to restart with");
}

void LevelSelector::Resume() {
    if (GameManager* game = world().Singleton<GameManager>())
        game->UnPause();
    else
        Missing("game manager to resume");
}

void LevelSelector::ResetScore() {
    HighScore::Reset(world());
}

} // namespace lr
