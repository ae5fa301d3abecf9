#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace lr {

// Handlers for the controls of a runner scene: go to a named scene, restart this one, resume from the pause and
// reset the high score, through the scene's level manager, game manager and high-score store.
class LevelSelector : public Behaviour {
public:
    std::string LevelName; // the scene GoToLevel goes to

    void GoToLevel();
    void RestartLevel();
    void Resume();
    void ResetScore();

private:
    void Missing(const std::string& what) const;
};

} // namespace lr
