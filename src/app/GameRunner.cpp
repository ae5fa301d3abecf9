/*
 * Runs one whole game from the parsed options and returns its exit code: 2 for a replay that
 * cannot be loaded, 1 for other failures, 0 otherwise. Inputs are checked first, then the window,
 * world, log, data directory and store are set up, and only then are the scenes registered and the
 * world booted. Frames run in the window's loop or in a plain loop here, both ended by the same
 * condition. The recording, the state report and the store are written after the last frame.
 */
#include "app/GameRunner.h"

#include "app/DataDirectory.h"
#include "app/StateReport.h"
#include "app/WindowRunner.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileSink.h"
#include "platform/core/InputRecorder.h"
#include "platform/core/ReplayFile.h"
#include "platform/core/ReplayInput.h"
#include "platform/core/StdoutSink.h"
#include "platform/core/World.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "scenes/LevelData.h"
#include "scenes/SceneCatalog.h"

#include <ostream>

namespace lr {

GameRunner::GameRunner(const Options& options, std::ostream& out, std::ostream& err)
    : _options(options), _out(out), _err(err) {}

// A function-local static, so the whole process shares one flag. It is never cleared here: once
// set, a later Run in the same process also sees it.
std::atomic<bool>& GameRunner::StopRequested() {
    static std::atomic<bool> stop{false};
    return stop;
}

int GameRunner::Run() {
    // Bad input files are argument errors: nothing has started yet.
    std::optional<Replay> replay;
    if (_options.replayFile) {
        std::string error;
        replay = ReplayFile::Load(*_options.replayFile, GameReplayNames(), StopRequested(), &error);
        if (!replay) {
            _err << "lanerider: --replay " << error << "\n";
            return 2;
        }
    }

    // The level data is checked whole before anything starts: a bad file names the file, the level and the field.
    std::string levelError;
    std::optional<LevelData> levels = LevelData::LoadGameFile(&levelError);
    if (!levels) {
        _err << "lanerider: " << levelError << "\n";
        return 1;
    }

    // The window opens once the arguments are known to be good, so a bad file is reported as such.
    std::unique_ptr<WindowRunner> window;
    // The window is declared before the world and so is destroyed after it.
    if (!_options.headless) {
        std::string error;
        window = WindowRunner::Open(_options, _out, &error);
        if (!window) {
            _err << "lanerider: " << error << "\n";
            return 1;
        }
    }

    // The --seed option wins, then the seed stored in the replay, then 0. The recorder gets the
    // same value, so a recording carries the seed its run really used.
    uint64_t seed = _options.seed.value_or(replay && replay->seed ? *replay->seed : 0);
    World world(seed);
    world.log().AddSink(std::make_shared<StdoutSink>());
    if (_options.logFile) {
        std::string error;
        auto sink = FileSink::Open(*_options.logFile, &error);
        if (!sink) {
            _err << "lanerider: --log: " << error << "\n";
            return 1;
        }
        world.log().AddSink(sink);
    }

    std::filesystem::path dataDir =
        _options.dataDir ? std::filesystem::path(*_options.dataDir) : DataDirectory::Default();
    if (std::string problem = DataDirectory::Prepare(dataDir); !problem.empty()) {
        _err << "lanerider: " << problem << "\n";
        return 1;
    }
    if (!world.store().Open(dataDir / "prefs.txt")) {
        _err << "lanerider: the store in " << dataDir.string() << " cannot be used (see the log)\n";
        return 1;
    }
    // Preferences from the options are stored and flushed before the boot, so the game starts with
    // them and an unwritable store ends the run early.
    if (!_options.prefs.empty()) {
        for (const auto& [key, value] : _options.prefs)
            world.store().Set(key, value);
        if (!world.store().Flush()) {
            _err << "lanerider: cannot write the store in " << dataDir.string() << "\n";
            return 1;
        }
    }

    world.System<AnalyticsRecorder>().SetFile(dataDir / "analytics.jsonl");

    std::shared_ptr<ReplayInput> replayInput;
    if (replay) {
        replayInput = std::make_shared<ReplayInput>(*replay);
        world.SetInputSource(replayInput);
    }
    InputRecorder recorder;
    recorder.SetSeed(seed);
    if (_options.recordFile) {
        world.SetInputObserver([&](int64_t frame, const InputEvent& event) { recorder.Record(frame, event); });
    }

    // The level data is moved into a shared constant object; the local levels must not be used
    // after this.
    RegisterScenes(world.scenes(), std::make_shared<const LevelData>(std::move(*levels)));
    // Attached before Boot, as FrameLoop also asks. The flag tells the window that a replay
    // supplies the input.
    if (window)
        window->Attach(world, replayInput != nullptr);
    if (!world.Boot("Boot"))
        return 1;

    // A run ends at the frame budget, at the end of the replay, on a stop request (or when the window closes).
    auto runIsOver = [&] {
        // Asked before each frame, hence the + 1: with a budget of 3 the run is over once frame()
        // reads 2, after frames 0, 1 and 2. A budget takes the place of the replay's end, so a run
        // may stop before the replay does or go on past it.
        return StopRequested().load() || (_options.frames && world.clock().frame() + 1 >= *_options.frames) ||
               (replayInput && !_options.frames && world.clock().frame() >= 0 &&
                replayInput->Finished(world.clock().frame()));
    };
    int exitCode = 0;
    if (window) {
        exitCode = window->Run(world, runIsOver);
    } else {
        while (!runIsOver())
            world.Frame();
    }

    // A failed save only sets the exit code, so the state report and the store still get their
    // turn.
    if (_options.recordFile) {
        recorder.Finish(world.clock().frame());
        std::string error;
        if (!recorder.Save(*_options.recordFile, &error)) {
            _err << "lanerider: --record: " << error << "\n";
            exitCode = 1;
        }
    }
    if (_options.stateFile) {
        std::string reason = AtomicFile::Replace(*_options.stateFile, DescribeState(world).dump(2) + "\n");
        if (!reason.empty()) {
            _err << "lanerider: --state: cannot write " << *_options.stateFile << ": " << reason << "\n";
            exitCode = 1;
        }
    }
    if (!world.store().Flush())
        exitCode = 1;
    return exitCode;
}

} // namespace lr
