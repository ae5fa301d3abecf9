#pragma once

#include "platform/core/Input.h"

namespace lr {

class World;

// Pauses a level run when the window loses focus or the game goes to the background: a player who looks away
// expects to come back to a paused game, not to a crash into traffic. The pause goes through the scene's own
// pause control, so a recorded run replays it, and its handler is the level run's PauseGame.
class BackgroundPause {
public:
    // A level run is going and is not paused: the run has started, its pause screen is hidden, and the pause
    // control is on screen to be pressed. False outside level scenes, on the start screen, on the game-over and
    // win screens, and while paused.
    static bool Wanted(World& world);
    // The input event that pauses it.
    static InputEvent Event();
};

} // namespace lr
