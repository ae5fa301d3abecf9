#pragma once

#include "platform/core/Behaviour.h"

#include <string>

namespace lr {

// A title screen that goes on to NextLevelName, through the loading screen, when the "MainAction" button goes
// down (or a control calls GoToLevel). One per scene; controls reach it as the scene singleton.
class StartScreen : public Behaviour {
public:
    std::string NextLevelName;

    void GoToLevel();

protected:
    void OnFrame() override;
};

} // namespace lr
