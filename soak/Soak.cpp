// The soak: long play on every level under AddressSanitizer and UBSan, looking for what short tests miss: a NaN
// that creeps into the game's state, memory that grows with play, and faults (the sanitizers report those and
// stop the program).
//
//   lanerider-soak [--minutes-per-level M] [--seed N] [--input NAME]
//
// It plays levels 1 to 12 in turn, each for M game minutes in one launch of the game (its own data directory, the
// stored level set to that level), with input from the named source. The game's state is looked at every game
// second. The heap is measured a quarter into each level's play and at its end (it must not grow while playing),
// and after each launch has ended (it must not grow from one launch to the next).
// Exit status: 0 when nothing was found, 1 when something was, 2 for bad arguments.
#include "RandomInput.h"

#include "app/StateReport.h"
#include "autoplay/AutoplayBot.h"
#include "level/PrefsKeys.h"
#include "platform/PlatformServices.h"
#include "platform/core/LogSink.h"
#include "platform/core/World.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "scenes/LevelData.h"
#include "scenes/SceneCatalog.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define LR_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LR_SOAK_ASAN 1
#endif
#endif
#ifdef LR_SOAK_ASAN
// The sanitizer runtime's count of live allocated bytes (its header ships with clang only).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace lr {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kLevels = 12;
// Growth of the heap within one level's play, or from one launch to the next, that counts as a leak. The whole
// game holds about 6 MiB; the heap wanders by a few hundred KiB as scenes reload.
constexpr double kGrowthLimitMiB = 1.0;
constexpr float kScreenWidth = 540.0f;
constexpr float kScreenHeight = 960.0f;

std::atomic<bool> stopRequested{false};

// The input sources the soak can play with, by name, each made for the world it plays in: the restless random
// player, and the autoplay bot, which plays the levels through as a person would (and so reaches the wins, the
// next levels and the revives that random input seldom does).
using InputFactory = std::function<std::shared_ptr<InputSource>(World& world, uint64_t seed)>;
const std::map<std::string, InputFactory>& InputSources() {
    static const std::map<std::string, InputFactory> sources = {
        {"autoplay", [](World& world, uint64_t) { return std::make_shared<AutoplayBot>(world); }},
        {"random",
         [](World&, uint64_t seed) {
             const ReplayNames names = GameReplayNames();
             return std::make_shared<RandomInput>(seed, names.controls, names.keys, kScreenWidth, kScreenHeight);
         }},
    };
    return sources;
}

struct SoakOptions {
    double minutesPerLevel = 3.0;
    uint64_t seed = 1;
    std::string input = "random";
};

// Bytes the program has allocated and not freed.
double HeapMiB() {
#ifdef LR_SOAK_ASAN
    const double bytes = double(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    const double bytes = double(info.uordblks + info.hblkhd);
#endif
    return bytes / (1024.0 * 1024.0);
}

// The path of the first number in `state` that is not finite, or empty.
std::string FirstNonFinite(const nlohmann::json& state, const std::string& path = "") {
    if (state.is_number_float())
        return std::isfinite(state.get<double>()) ? std::string() : (path.empty() ? "(the state)" : path);
    if (state.is_object()) {
        for (const auto& item : state.items()) {
            std::string found = FirstNonFinite(item.value(), path.empty() ? item.key() : path + "." + item.key());
            if (!found.empty())
                return found;
        }
    } else if (state.is_array()) {
        for (size_t i = 0; i < state.size(); ++i) {
            std::string found = FirstNonFinite(state[i], path + "[" + std::to_string(i) + "]");
            if (!found.empty())
                return found;
        }
    }
    return {};
}

// Counts the log lines that show how much of the game a level's play reached.
class PlayCounter : public LogSink {
public:
    void Write(std::string_view line) override {
        ++lines;
        starts += line == "Starting game";
        damage += line == "Player get damage";
        handovers += line == "Go To next Spline";
    }
    int64_t lines = 0, starts = 0, damage = 0, handovers = 0;
};

// A data directory of its own for each launch, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanerider-soak-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            _path = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        if (!_path.empty())
            std::filesystem::remove_all(_path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Plays one level from a fresh launch; returns false when it found something (already printed).
bool PlayLevel(const SoakOptions& options, const std::shared_ptr<const LevelData>& levels, int level) {
    ScratchDirectory data;
    if (data.path().empty()) {
        std::cerr << "lanerider-soak: cannot make a data directory in " << std::filesystem::temp_directory_path()
                  << "\n";
        return false;
    }
    const uint64_t seed = options.seed * kLevels + uint64_t(level);
    const auto started = std::chrono::steady_clock::now();
    bool clean = true;
    double heapAtQuarter = 0.0;
    double heapAtEnd = 0.0;
    auto counter = std::make_shared<PlayCounter>();
    const int64_t frames = std::llround(options.minutesPerLevel * 60.0 * kFramesPerSecond);
    int64_t events = 0;
    {
        World world(seed);
        RegisterPlatformServices(world);
        world.log().AddSink(counter);
        if (!world.store().Open(data.path() / "prefs.txt")) {
            std::cerr << "lanerider-soak: the store cannot be opened in " << data.path() << "\n";
            return false;
        }
        world.store().Set(PrefsKeys::level, level);
        world.System<AnalyticsRecorder>().SetFile(data.path() / "analytics.jsonl");
        world.SetInputSource(InputSources().at(options.input)(world, seed));
        world.SetInputObserver([&events](int64_t, const InputEvent&) { ++events; });
        RegisterScenes(world.scenes(), levels);
        if (!world.Boot("Boot")) {
            std::cerr << "lanerider-soak: level " << level << ": the boot scene cannot be loaded\n";
            return false;
        }
        for (int64_t frame = 0; frame < frames && clean && !stopRequested; ++frame) {
            world.Frame();
            if (frame == frames / 4)
                heapAtQuarter = HeapMiB();
            if (frame % kFramesPerSecond == 0) {
                const std::string bad = FirstNonFinite(DescribeState(world));
                if (!bad.empty()) {
                    std::cout << "level " << level << ": " << bad << " is not a finite number at frame "
                              << world.clock().frame() << "\n";
                    clean = false;
                }
            }
        }
        heapAtEnd = HeapMiB();
        if (!world.store().Flush())
            clean = false;
    }
    const double growth = heapAtEnd - heapAtQuarter;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[256];
    std::snprintf(line, sizeof line,
                  "level %2d: %.1f game min, %lld input events, %lld starts, %lld hits, %lld chunks, "
                  "heap %.2f -> %.2f MiB, %.0f s",
                  level, double(frames) / (60.0 * kFramesPerSecond), static_cast<long long>(events),
                  static_cast<long long>(counter->starts), static_cast<long long>(counter->damage),
                  static_cast<long long>(counter->handovers), heapAtQuarter, heapAtEnd, seconds);
    std::cout << line << std::endl;
    if (growth > kGrowthLimitMiB) {
        std::cout << "level " << level << ": the heap grew by " << growth << " MiB while playing (the limit is "
                  << kGrowthLimitMiB << ")\n";
        clean = false;
    }
    return clean;
}

std::optional<SoakOptions> ParseArguments(int argc, char** argv) {
    SoakOptions options;
    auto number = [](const char* text, auto& out) {
        const char* end = text + std::strlen(text);
        const auto [ptr, error] = std::from_chars(text, end, out);
        return error == std::errc() && ptr == end && out >= 0;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--minutes-per-level" && value && number(value, options.minutesPerLevel) &&
            std::isfinite(options.minutesPerLevel)) {
        } else if (arg == "--seed" && value && number(value, options.seed)) {
        } else if (arg == "--input" && value && InputSources().count(value)) {
            options.input = value;
        } else {
            std::cerr << "lanerider-soak: bad argument " << arg << (value ? std::string(" ") + value : "")
                      << "\nusage: lanerider-soak [--minutes-per-level M] [--seed N] [--input NAME]"
                      << "\ninputs:";
            for (const auto& [name, factory] : InputSources())
                std::cerr << " " << name;
            std::cerr << "\n";
            return std::nullopt;
        }
        ++i;
    }
    return options;
}

} // namespace
} // namespace lr

int main(int argc, char** argv) {
    std::signal(SIGINT, [](int) { lr::stopRequested = true; });
    std::signal(SIGTERM, [](int) { lr::stopRequested = true; });
    const std::optional<lr::SoakOptions> options = lr::ParseArguments(argc, argv);
    if (!options)
        return 2;
    std::string error;
    std::optional<lr::LevelData> loaded = lr::LevelData::LoadGameFile(&error);
    if (!loaded) {
        std::cerr << "lanerider-soak: " << error << "\n";
        return 1;
    }
    const auto levels = std::make_shared<const lr::LevelData>(std::move(*loaded));
    std::cout << "soak: " << options->minutesPerLevel << " game minutes on each of the 12 levels, input "
              << options->input << ", seed " << options->seed << "\n";
    bool clean = true;
    double firstLaunchHeap = 0.0;
    for (int level = 1; level <= lr::kLevels && !lr::stopRequested; ++level) {
        clean = lr::PlayLevel(*options, levels, level) && clean;
        const double heap = lr::HeapMiB();
        if (level == 1)
            firstLaunchHeap = heap;
        else if (heap - firstLaunchHeap > lr::kGrowthLimitMiB) {
            std::cout << "after level " << level << ": the heap left between launches grew from " << firstLaunchHeap
                      << " to " << heap << " MiB\n";
            clean = false;
        }
    }
    std::cout << (lr::stopRequested ? "soak: stopped early; " : "soak: ")
              << (clean ? "nothing found" : "found problems (above)") << "\n";
    return clean ? 0 : 1;
}
