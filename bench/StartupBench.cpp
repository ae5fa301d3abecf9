// How long the game takes to get going: the whole program to its first frame, with a window on the software
// renderer and headless, and loading a level scene into a running world.
//
// Each benchmark states its goal in its label ("goal <= 50 ms"); make bench prints it beside the figure.
#include "platform/PlatformServices.h"
#include "platform/core/World.h"
#include "scenes/LevelData.h"
#include "scenes/SceneCatalog.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Runs the built program with `args` (and `extraEnvironment`, NAME=VALUE), output thrown away; its wall time in
// seconds, or a negative number when it did not exit with 0.
double RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnvironment) {
    std::string program = std::string(LR_BENCH_BINARY_DIR) + "/lanerider";
    std::vector<std::string> words = args;
    words.insert(words.begin(), program);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = extraEnvironment;
    for (char** variable = environ; *variable; ++variable)
        environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

std::filesystem::path ScratchDataDir() {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "lanerider-bench-data";
    std::filesystem::create_directories(dir);
    return dir;
}

void TimeProgram(benchmark::State& state, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment) {
    for (auto _ : state) {
        double seconds = RunProgram(args, environment);
        if (seconds < 0.0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// The whole process, from its start to its exit after the first frame is drawn, under SDL's offscreen driver
// (Mesa's software renderer).
void BM_ColdStartWindow(benchmark::State& state) {
    state.SetLabel("goal <= 50 ms");
    TimeProgram(state, {"--frames", "1", "--data-dir", ScratchDataDir().string()}, {"SDL_VIDEODRIVER=offscreen"});
}
BENCHMARK(BM_ColdStartWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The whole process, headless, for one frame.
void BM_ColdStartHeadless(benchmark::State& state) {
    state.SetLabel("goal <= 10 ms");
    TimeProgram(state, {"--headless", "--frames", "1", "--data-dir", ScratchDataDir().string()}, {});
}
BENCHMARK(BM_ColdStartHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// From asking for Level12 in a running game to the frame after it is built and started: the scene build, the
// earliest initialisation and scene-start steps, and the previous scene's teardown.
void BM_LevelLoad(benchmark::State& state) {
    state.SetLabel("goal <= 3 ms");
    std::string error;
    std::optional<lr::LevelData> levels = lr::LevelData::LoadGameFile(&error);
    if (!levels) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto shared = std::make_shared<const lr::LevelData>(std::move(*levels));
    lr::World world(1);
    lr::RegisterPlatformServices(world);
    lr::RegisterScenes(world.scenes(), shared);
    world.Boot("Level1");
    world.Frame();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        world.LoadScene("Level12");
        world.Frame(); // the load happens at its end
        world.Frame(); // the new scene's scene-start steps
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (world.activeSceneName() != "Level12")
        state.SkipWithError("Level12 did not load");
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
