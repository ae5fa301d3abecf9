#include "app/Program.h"

#include "app/AutoplayReport.h"
#include "app/DataDirectory.h"
#include "app/HeadlessLoop.h"
#include "app/StateReport.h"
#include "app/WindowModule.h"
#include "autoplay/AutoplayBot.h"
#include "level/SceneLoader.h"
#include "platform/PlatformServices.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileSink.h"
#include "platform/core/Quote.h"
#include "platform/core/ReplayInput.h"
#include "platform/core/StdoutSink.h"
#include "platform/core/World.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "scenes/SceneCatalog.h"

#include <chrono>
#include <ostream>

namespace lr {

namespace {

// A headless cycle of the bot's that has not ended after this many frames (an hour of play) has got stuck.
constexpr int64_t kCycleFrameBound = 60 * 60 * 60;

} // namespace

Program::Program(const Options& options, std::ostream& out, std::ostream& err)
    : _options(options), _out(out), _err(err) {}

Program::~Program() = default;

std::atomic<bool>& Program::StopRequested() {
    static std::atomic<bool> stop{false};
    return stop;
}

bool Program::Fail(int exitCode, const std::string& message) {
    _err << "lanerider: " << message << "\n";
    _exitCode = exitCode;
    return false;
}

int Program::Run() {
    // The window opens once the input files are known to be good, so a bad file is reported as such.
    if (!LoadInputFiles() || !OpenLoop() || !OpenLog() || !OpenStore())
        return _exitCode;
    ConfigureServices();
    ChooseInput();
    if (!Boot())
        return 1;
    return EndRun(RunLoop());
}

// --- Building the world -----------------------------------------------------------------------------------------

bool Program::LoadInputFiles() {
    // Bad input files, and output files that could not be written at the end, are argument errors: nothing has
    // started yet, so no run is wasted on them.
    for (const auto& [option, file] : {std::pair{"--state", &_options.stateFile}, {"--record", &_options.recordFile}}) {
        if (!*file)
            continue;
        if (std::string problem = AtomicFile::CheckWritable(**file); !problem.empty())
            return Fail(2, std::string(option) + " " + **file + ": cannot be written: " + problem);
    }
    if (_options.replayFile) {
        std::string error;
        _replay = ReplayFile::Load(*_options.replayFile, GameReplayNames(), StopRequested(), &error);
        if (!_replay)
            return Fail(2, "--replay " + error);
    }
    // The level data is checked whole before anything starts: a bad file names the file, the level and the field.
    std::string levelError;
    _levels = LevelData::LoadGameFile(&levelError);
    if (!_levels)
        return Fail(1, levelError);
    if (_options.scene)
        return CheckScene(*_options.scene);
    return true;
}

bool Program::CheckScene(const std::string& name) {
    SceneRegistry scenes;
    RegisterScenes(scenes, std::make_shared<const LevelData>(*_levels));
    if (scenes.Has(name))
        return true;
    std::string known;
    for (const std::string& scene : scenes.names())
        known += (known.empty() ? "" : ", ") + scene;
    return Fail(2, "--scene " + Quote(name) + ": no scene of that name; the scenes are " + known);
}

bool Program::OpenLoop() {
    if (_options.headless) {
        _loop = std::make_unique<HeadlessLoop>();
        return true;
    }
    std::string error;
    _loop = WindowModule::OpenWindow(_options, _out, &error);
    return _loop ? true : Fail(1, error);
}

bool Program::OpenLog() {
    _seed = _options.seed.value_or(_replay && _replay->seed ? *_replay->seed : 0);
    _world = std::make_unique<World>(_seed);
    RegisterPlatformServices(*_world);
    if (!_options.quiet)
        _world->log().AddSink(std::make_shared<StdoutSink>());
    if (_options.logFile) {
        std::string error;
        auto sink = FileSink::Open(*_options.logFile, &error);
        if (!sink)
            return Fail(1, "--log: " + error);
        _world->log().AddSink(sink);
    }
    // Which copy of the level file is in use, found in the documented order.
    _world->log().Write("Level data: " + _levels->fileName());
    return true;
}

bool Program::OpenStore() {
    std::string note;
    _dataDir = _options.dataDir ? std::filesystem::path(*_options.dataDir) : DataDirectory::Default(&note);
    if (!note.empty())
        _world->log().Write("Data directory: " + note);
    if (std::string problem = DataDirectory::Prepare(_dataDir); !problem.empty())
        return Fail(1, problem);
    Store& store = _world->store();
    if (!store.Open(_dataDir / "prefs.txt"))
        return Fail(1, "the store in " + _dataDir.string() + " cannot be used (see the log)");
    if (!_options.prefs.empty()) {
        for (const auto& [key, value] : _options.prefs)
            store.Set(key, value);
        if (!store.Flush())
            return Fail(1, "cannot write the store in " + _dataDir.string());
    }
    return true;
}

void Program::ConfigureServices() {
    _world->System<AnalyticsRecorder>().SetFile(_dataDir / "analytics.jsonl");
    _world->System<AdsSdk>().fill = _options.ads;
}

void Program::ChooseInput() {
    // A replay or the bot drives the run when asked for; otherwise the window's input does (attached at boot), and
    // a headless run without either has no input at all.
    if (_replay) {
        _replayInput = std::make_shared<ReplayInput>(*_replay);
        _world->SetInputSource(_replayInput);
    } else if (_options.autoplay) {
        _bot = std::make_shared<AutoplayBot>(*_world);
        _bot->onLevelWon = [this](const AutoplayBot::LevelWin& win) {
            _out << AutoplayReport::LevelLine(win) << std::endl;
            if (_bot->levelsWon().size() == size_t(SceneLoader::kLevelsInCycle))
                _cycleWonIn = _world->activeSceneName();
        };
        _world->SetInputSource(_bot);
    }
    _recorder.SetSeed(_seed);
    if (_options.recordFile) {
        _world->SetInputObserver([this](int64_t frame, const InputEvent& event) { _recorder.Record(frame, event); });
    }
}

bool Program::Boot() {
    RegisterScenes(_world->scenes(), std::make_shared<const LevelData>(std::move(*_levels)));
    _levels.reset();
    _loop->Attach(*_world, _replayInput != nullptr || _bot != nullptr);
    // A scene asked for by name opens directly, so the boot scene never loads the stored level over it.
    return _world->Boot(_options.scene.value_or("Boot"));
}

// --- The loop and the end of the run ------------------------------------------------------------------------------

bool Program::PlaysOneCycle() const {
    return _bot && _options.headless && !_options.frames;
}

bool Program::RunIsOver() const {
    int64_t frame = _world->clock().frame();
    // The bot's cycle is over once the level after its twelfth win has opened.
    const bool cycleOver = _cycleWonIn && _world->activeSceneName() != *_cycleWonIn;
    return StopRequested().load() || (_options.frames && frame + 1 >= *_options.frames) ||
           (_replayInput && !_options.frames && frame >= 0 && _replayInput->Finished(frame)) ||
           (PlaysOneCycle() && (cycleOver || frame + 1 >= kCycleFrameBound));
}

int Program::RunLoop() {
    const auto started = std::chrono::steady_clock::now();
    const int exitCode = _loop->Run(*_world, [this] { return RunIsOver(); });
    if (_bot) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        _out << AutoplayReport::Summary(_bot->levelsWon(), _world->clock().realTime(), wall) << std::endl;
        if (PlaysOneCycle() && !_cycleWonIn && !StopRequested().load()) {
            _err << "lanerider: --autoplay: the bot did not win the twelve levels within "
                 << AutoplayReport::Duration(double(kCycleFrameBound) * GameClock::kFrameSeconds) << " of play\n";
            return 1;
        }
    }
    return exitCode;
}

int Program::EndRun(int exitCode) {
    if (_options.recordFile) {
        _recorder.Finish(_world->clock().frame());
        std::string error;
        if (!_recorder.Save(*_options.recordFile, &error)) {
            _err << "lanerider: --record: " << error << "\n";
            exitCode = 1;
        }
    }
    if (_options.stateFile) {
        std::string reason = WriteState(*_world, *_options.stateFile, _bot.get());
        if (!reason.empty()) {
            _err << "lanerider: --state: cannot write " << *_options.stateFile << ": " << reason << "\n";
            exitCode = 1;
        }
    }
    if (!_world->store().Flush())
        exitCode = 1;
    return exitCode;
}

} // namespace lr
