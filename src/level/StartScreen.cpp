/*
 * Polls the main action each frame and passes the named scene to the loading screen.
 */
#include "level/StartScreen.h"

#include "platform/core/World.h"
#include "platform/framework/LoadingScreen.h"

namespace lr {

void StartScreen::OnFrame() {
    if (world().input().ActionWentDown("MainAction"))
        GoToLevel();
}

void StartScreen::GoToLevel() {
    LoadingScreen::Load(world(), NextLevelName);
}

} // namespace lr
