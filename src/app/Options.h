#pragma once

#include "platform/sdk/AdFill.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lr {

// What the command line asked for.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames; // stop after this many frames
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    std::vector<std::pair<std::string, int>> prefs; // --set-pref KEY=VALUE, in order
    std::optional<std::string> replayFile;
    std::optional<std::string> recordFile;
    std::optional<std::string> logFile;
    std::optional<std::string> stateFile;
    std::optional<std::string> scene; // opened directly instead of the boot scene and the stored level
    bool autoplay = false;            // the bot plays, through the input a person gives
    bool quiet = false;               // the log stays off the standard output (it still goes to --log)
    AdFill ads = AdFill::Fill;        // how the simulated ad service answers (--ads)
    // The window: its size in window pixels (--size WxH), a PNG of the last frame (--screenshot FILE), and the
    // logic and draw times printed at exit (--profile).
    int windowWidth = 540;
    int windowHeight = 960;
    std::optional<std::string> screenshotFile;
    bool profile = false;
};

struct ParsedOptions {
    std::optional<Options> options; // empty when the program should exit at once
    int exitCode = 0;               // 0 for --help and --version, 2 for bad arguments
    std::string output;             // what to print (help, version, or the error)
};

// Parses the command line. Bad arguments give a clear message and exit code 2.
ParsedOptions ParseOptions(int argc, const char* const* argv);

} // namespace lr
