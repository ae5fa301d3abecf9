#pragma once

#include "platform/core/ReplayFile.h"

namespace lr::test {

// The names the core's replay tests may use; the game's own list comes with its scenes.
inline const ReplayNames& TestReplayNames() {
    static const ReplayNames names{{"StartButton", "PauseButton", "Start_Button2"}, {"MainAction"}};
    return names;
}

} // namespace lr::test
