#include "level/LevelSelector.h"

#include "platform/core/World.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/HighScore.h"
#include "platform/framework/LevelManager.h"

namespace lr {

void LevelSelector::Report(const std::string& what) {
    world().log().Write("LevelSelector on " + gameObject().name() + ": no " + what + " in the scene");
}

void LevelSelector::GoToLevel() {
    if (LevelManager* level = world().Singleton<LevelManager>())
        level->GotoLevel(LevelName);
    else
        Report("level manager to go to " + LevelName);
}

void LevelSelector::RestartLevel() {
    if (LevelManager* level = world().Singleton<LevelManager>())
        level->GotoLevel(world().activeSceneName());
    else
        Report("level manager to restart with");
}

void LevelSelector::Resume() {
    if (GameManager* game = world().Singleton<GameManager>())
        game->UnPause();
    else
        Report("game manager to resume");
}

void LevelSelector::ResetScore() {
    HighScore::Reset(world());
}

} // namespace lr
