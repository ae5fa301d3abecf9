// Frames of Level 12, built by the game's own scene builders from its own level file and run headless, as the
// program runs them: a frame of play against its own physics step, a frame with 20 cars on every chunk, and the
// whole 36,000-frame headless run (ten minutes of game) with and without that traffic.

#include "level/GameController.h"
#include "platform/PlatformServices.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/GameClock.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/World.h"
#include "road/CarSplineSpawner.h"
#include "road/ChunkGenerator.h"
#include "scenes/LevelData.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneCatalog.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBusyCarsPerChunk = 20;
constexpr int kRunFrames = 36000;
constexpr int kWindowFrames = 600; // ten seconds of game

// Time spent in the physics steps: two systems that run just before and just after the physics world's step.
double gPhysicsSeconds = 0.0;
Clock::time_point gStepStarted;

class PhysicsStepStart : public lr::FrameSystem {
public:
    using FrameSystem::FrameSystem;
    int order() const override { return -1; }
    void FixedStep(float) override { gStepStarted = Clock::now(); }
};

class PhysicsStepEnd : public lr::FrameSystem {
public:
    using FrameSystem::FrameSystem;
    int order() const override { return 1; }
    void FixedStep(float) override {
        gPhysicsSeconds += std::chrono::duration<double>(Clock::now() - gStepStarted).count();
    }
};

std::shared_ptr<const lr::LevelData> GameLevels() {
    static std::shared_ptr<const lr::LevelData> levels = [] {
        std::string error;
        std::optional<lr::LevelData> data = lr::LevelData::LoadGameFile(&error);
        if (!data) {
            std::fprintf(stderr, "LevelFrameBench: %s\n", error.c_str());
            std::exit(1);
        }
        return std::make_shared<const lr::LevelData>(std::move(*data));
    }();
    return levels;
}

// Level 12 with the game's own scenes; `carsPerChunk` above 0 replaces the traffic of every chunk.
struct Level {
    lr::World world{1};
    std::shared_ptr<lr::ScriptedInput> input = std::make_shared<lr::ScriptedInput>();

    explicit Level(int carsPerChunk = 0) {
        std::shared_ptr<const lr::LevelData> levels = GameLevels();
        lr::RegisterScenes(world.scenes(), levels);
        world.scenes().Register("BusyLevel12", [levels, carsPerChunk](lr::World& w) {
            lr::LevelScene::Build(w, *levels, 12);
            for (auto& chunk : w.FindFirst<lr::ChunkGenerator>()->chunks) {
                for (auto* traffic : chunk->GetComponentsInChildren<lr::CarSplineSpawner>(true)) {
                    traffic->minCarsOnSpline = carsPerChunk;
                    traffic->maxCarsOnSpline = carsPerChunk;
                }
            }
        });
        lr::RegisterPlatformServices(world);
        world.Register<PhysicsStepStart>();
        world.Register<PhysicsStepEnd>();
        world.SetInputSource(input);
        world.Boot(carsPerChunk > 0 ? "BusyLevel12" : "Level12");
    }

    // Starts the run and holds the screen, so the rider rides fast through the traffic.
    void Ride() {
        world.RunFrames(2);
        world.FindFirst<lr::GameController>()->StartGame();
        input->Down(world.clock().frame() + 1, 270.0f, 700.0f);
        world.RunFrames(120);
    }
};

// Times the same window of frames in a fresh level at every iteration: kWindowFrames frames after the first 120
// (as the headless run has them with no input: the rider waits at the start while the traffic drives; or riding:
// started, with the screen held). The time shown is the window's.
void WindowBenchmark(benchmark::State& state, int carsPerChunk, bool ride, bool realTime) {
    double frameSeconds = 0.0, physicsSeconds = 0.0;
    for (auto _ : state) {
        Level level(carsPerChunk);
        if (ride)
            level.Ride();
        else
            level.world.RunFrames(122);
        gPhysicsSeconds = 0.0;
        auto start = Clock::now();
        level.world.RunFrames(kWindowFrames);
        double window = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(window);
        frameSeconds += window;
        physicsSeconds += gPhysicsSeconds;
    }
    double frames = double(state.iterations()) * kWindowFrames;
    state.counters["usPerFrame"] = frameSeconds / frames * 1e6;
    if (realTime) {
        state.counters["xRealTime"] = frames * lr::GameClock::kFrameSeconds / frameSeconds;
    } else {
        state.counters["frameOverPhysics"] = physicsSeconds > 0.0 ? frameSeconds / physicsSeconds : 0.0;
    }
}

void BM_Level12Frame(benchmark::State& state) {
    WindowBenchmark(state, 0, false, false);
    state.SetLabel("goal: frameOverPhysics <= 1.5 (waiting at the start)");
}
BENCHMARK(BM_Level12Frame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Level12FrameRiding(benchmark::State& state) {
    WindowBenchmark(state, 0, true, false);
    state.SetLabel("goal: frameOverPhysics <= 1.5 (riding)");
}
BENCHMARK(BM_Level12FrameRiding)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// As the headless run has it (the rider waiting at the start), so that its figure compares with the whole
// program's (make measure-headless CARS=20).
void BM_Level12FrameBusy(benchmark::State& state) {
    WindowBenchmark(state, kBusyCarsPerChunk, false, true);
    state.SetLabel("goal: xRealTime >= 500 (waiting at the start, 20 cars per chunk)");
}
BENCHMARK(BM_Level12FrameBusy)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Riding through that traffic, knocking cars out of the way: dearer than waiting, and far inside a frame's time.
void BM_Level12FrameBusyRiding(benchmark::State& state) {
    WindowBenchmark(state, kBusyCarsPerChunk, true, true);
    state.SetLabel("no goal: for comparison (riding, 20 cars per chunk)");
}
BENCHMARK(BM_Level12FrameBusyRiding)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The headless run as the program makes it with no input: the rider waits at the start while the traffic
// drives, for 36,000 frames; building the level included.
void RunBenchmark(benchmark::State& state, int carsPerChunk) {
    double seconds = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        Level level(carsPerChunk);
        level.world.RunFrames(kRunFrames);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["xRealTime"] = double(state.iterations()) * kRunFrames * lr::GameClock::kFrameSeconds / seconds;
}

void BM_Level12Run(benchmark::State& state) {
    RunBenchmark(state, 0);
    state.SetLabel("goal: xRealTime >= 1500 (36000 frames)");
}
BENCHMARK(BM_Level12Run)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Level12RunBusy(benchmark::State& state) {
    RunBenchmark(state, kBusyCarsPerChunk);
    state.SetLabel("goal: xRealTime >= 500 (36000 frames, 20 cars per chunk)");
}
BENCHMARK(BM_Level12RunBusy)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
