#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace lr {

// A timed splash: the scene is revealed over a second, and AutoSkipDelay seconds after the start it is covered
// again over a second, stays covered for one more, and FirstLevel is loaded. A delay of one second or less leaves
// the splash showing.
class SplashScreen : public Behaviour {
public:
    static constexpr float kFadeSeconds = 1.0f;     // each fade, and the wait after the last
    static constexpr float kMinimumAutoSkip = 1.0f; // the load happens only for a longer delay

    std::string FirstLevel;  // the scene to load
    float AutoSkipDelay = 2; // seconds before the automatic load

protected:
    void OnSceneStart() override;

private:
    Routine LoadFirstLevel();

    float _delayAfterClick = 1; // the wait actually used
};

} // namespace lr
