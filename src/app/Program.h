#pragma once

#include "app/Options.h"
#include "platform/core/InputRecorder.h"
#include "platform/core/ReplayFile.h"
#include "scenes/LevelData.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace lr {

class AutoplayBot;
class FrameLoop;
class ReplayInput;
class World;

// One run of the game from parsed options, in three stages:
//   1. build the world: check the input files, open the loop (the window, unless headless), then the log, the data
//      directory and its store, the services, the input source and the recorder, the scenes, and boot;
//   2. run a loop (the window's display frames, or headless frames as fast as the machine allows) until the
//      frame budget, the end of the replay, a stop request, or the window closes;
//   3. end the run: save the recording, write the state summary and flush the store.
// A stage that fails prints what went wrong and the run stops with its exit code.
class Program {
public:
    Program(const Options& options, std::ostream& out, std::ostream& err);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Returns the process exit code: 0, 1 when something failed, 2 for a bad input file.
    int Run();

    // Set from a signal handler: the run ends after the current frame, cleanly.
    static std::atomic<bool>& StopRequested();

private:
    // --- Building the world: each step returns false (having printed why and set _exitCode) to stop the run.
    bool LoadInputFiles();
    bool CheckScene(const std::string& name);
    bool OpenLoop();
    bool OpenLog();
    bool OpenStore();
    void ConfigureServices();
    void ChooseInput();
    bool Boot();

    // --- The loop and the end of the run.
    bool RunIsOver() const;
    // Headless without a frame budget, the bot plays one full cycle of the twelve levels and the run ends there.
    bool PlaysOneCycle() const;
    int RunLoop();
    int EndRun(int exitCode);

    bool Fail(int exitCode, const std::string& message);

    const Options& _options;
    std::ostream& _out;
    std::ostream& _err;
    int _exitCode = 0;

    std::optional<Replay> _replay;
    std::optional<LevelData> _levels;
    std::filesystem::path _dataDir;
    uint64_t _seed = 0;
    // The loop goes after the world: a window outlives the world that draws into it.
    std::unique_ptr<FrameLoop> _loop;
    std::unique_ptr<World> _world;
    std::shared_ptr<ReplayInput> _replayInput;
    std::shared_ptr<AutoplayBot> _bot;
    std::optional<std::string> _cycleWonIn; // the scene of the bot's twelfth win, once it is won
    InputRecorder _recorder;
};

} // namespace lr
