#pragma once

#include "app/Options.h"

#include <atomic>
#include <iosfwd>

namespace lr {

// Runs the game headless from parsed options: sets up the data directory, the store, the log, the input source and
// the recorder, boots the game and steps frames until the frame budget, the end of the replay, or a stop request.
// Returns the process exit code.
class GameRunner {
public:
    GameRunner(const Options& options, std::ostream& out, std::ostream& err);
    int Run();

    // Set from a signal handler: the run ends after the current frame, cleanly.
    static std::atomic<bool>& StopRequested();

private:
    const Options& _options;
    std::ostream& _out;
    std::ostream& _err;
};

} // namespace lr
