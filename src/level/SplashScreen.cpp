/*
 * Runs a timed splash as one routine: the scene start reveals the screen and, for a long enough
 * delay, starts the wait, the cover and the load.
 */
#include "level/SplashScreen.h"

#include "platform/core/World.h"
#include "platform/framework/InterfaceManager.h"

namespace lr {

void SplashScreen::OnSceneStart() {
    if (InterfaceManager* screen = world().Singleton<InterfaceManager>())
        screen->FaderOn(false, kFadeSeconds);
    if (AutoSkipDelay > kMinimumAutoSkip) {
        _delayAfterClick = AutoSkipDelay;
        StartRoutine("LoadFirstLevel", LoadFirstLevel());
    }
}

// With the default delay of 2, the load comes about 2 + 1 + 1 = 4 game seconds after the start.
Routine SplashScreen::LoadFirstLevel() {
    co_await Wait::GameSeconds(_delayAfterClick);
    if (InterfaceManager* screen = world().Singleton<InterfaceManager>())
        screen->FaderOn(true, kFadeSeconds);
    co_await Wait::GameSeconds(kFadeSeconds); // the fade
    co_await Wait::GameSeconds(kFadeSeconds); // the covered screen
    world().LoadScene(FirstLevel);
}

} // namespace lr
