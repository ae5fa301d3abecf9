/*
 * Turns the argument vector into either a filled set of options or a text to print with an exit
 * code; nothing is printed here. CLI11 splits the arguments and stores flags and plain texts
 * directly, while numbers, the window size, the ad mode and the preferences arrive as strings and
 * are checked after the parse. The checking helpers return an empty string on success and a
 * complete message otherwise. Checks run in a fixed order and the first failure ends the run, so
 * the options are handed over only when all have passed.
 */
#include "app/Options.h"

#include "platform/core/Quote.h"
#include "platform/core/Store.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <limits>
#include <sstream>

namespace lr {

namespace {

// Both the test in ParseSize and its error text use this, so they stay in step.
constexpr int kMaxWindowSide = 16384;

// A whole number from 0 to `max` written in decimal digits only: no sign, spaces, "0x" or exponent, and never
// read as octal; a number past `max` is an error, not clamped.
std::string ParseWholeNumber(const std::string& option, const std::string& text, uint64_t max, const char* what,
                             uint64_t& out) {
    const std::string range = " (a whole number from 0 to " + std::to_string(max) + ")";
    // Only a minus followed by digits alone gets this message: "-5" does, while "-" and "-5x" fall
    // through to the digits message.
    if (!text.empty() && text[0] == '-' && text.size() > 1 &&
        std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return option + " " + Quote(text) + ": " + what + " cannot be negative" + range;
    // Once this passes, from_chars is sure to consume the whole text, so the end pointer needs no
    // test below.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return option + " " + Quote(text) + ": expected decimal digits only" + range;
    // from_chars fails past 64 bits; the comparison catches what fits there but exceeds a smaller
    // `max`. For --frames, 9223372036854775808 parses and is then refused by the comparison.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc() || out > max)
        return option + " " + Quote(text) + ": too large" + range;
    return {};
}

// KEY=VALUE with a store key and a 32-bit integer value.
std::string ParsePref(const std::string& text, std::pair<std::string, int>& pref) {
    // The first '=' splits, so later ones belong to the value: "a=b=3" gives the value "b=3",
    // which is refused as a number.
    size_t equals = text.find('=');
    if (equals == std::string::npos)
        return "--set-pref " + Quote(text) + ": expected KEY=VALUE";
    std::string key = text.substr(0, equals);
    std::string value = text.substr(equals + 1);
    if (!Store::IsValidKey(key)) {
        return "--set-pref " + Quote(text) + ": " + Quote(key) +
               " is not a valid key (printable, no spaces, '=' or '#')";
    }
    // Read into a type wider than int, so 2147483648 parses and is caught by the range test. The
    // end test refuses trailing text such as "5x"; from_chars takes a minus but no plus.
    long long number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < INT_MIN ||
        number > INT_MAX) {
        return "--set-pref " + Quote(text) + ": " + Quote(value) + " is not a whole number in the 32-bit range";
    }
    pref = {key, static_cast<int>(number)};
    return {};
}

// WxH, each side 1..16384 window pixels.
std::string ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find_first_of("xX");
    // Writes straight into the caller's variable even when the range test then fails: "800x0"
    // leaves 800 and 0 behind. ParseOptions drops its options on an error, so the half-set size
    // goes no further.
    auto number = [](std::string_view digits, int& out) {
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return !digits.empty() && error == std::errc() && end == digits.data() + digits.size() && out >= 1 &&
               out <= kMaxWindowSide;
    };
    std::string_view all(text);
    // The npos test must come first, since the substr calls rely on a real position. "540x960x2"
    // leaves "960x2" as the height, which fails the end test.
    if (x == std::string::npos || !number(all.substr(0, x), width) || !number(all.substr(x + 1), height)) {
        return "--size " + Quote(text) + ": expected WIDTHxHEIGHT in window pixels, each from 1 to " +
               std::to_string(kMaxWindowSide) + " (for example 540x960)";
    }
    return {};
}

} // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    CLI::App app{"Lane Rider: a one-finger lane-runner on a motorbike.", "lanerider"};
    app.set_version_flag("--version", std::string("lanerider ") + LR_VERSION);

    Options options;
    // Numbers are read as text and checked here: the parser's own conversion takes octal, hex and clamps.
    std::string frames;
    std::string seed;
    std::vector<std::string> prefs;
    // The parser keeps references to these variables and fills them during parse, so they must be
    // declared before it and outlive that call.
    app.add_flag("--headless", options.headless, "Run without a window or sound device, as fast as possible");
    auto* framesOption = app.add_option("--frames", frames, "Stop after N frames (N >= 0)");
    auto* seedOption = app.add_option("--seed", seed, "Seed the game's random generator (0 to 2^64-1)");
    app.add_option("--data-dir", options.dataDir, "Where the store, analytics and logs live");
    // Each --set-pref takes exactly one value. Without allow_extra_args(false), a vector option
    // would also swallow the plain words after it instead of leaving them to be reported as
    // unexpected.
    app.add_option("--set-pref", prefs, "Write KEY=VALUE into the store before the boot scene starts (repeatable)")
        ->allow_extra_args(false);
    app.add_option("--replay", options.replayFile, "Play the recorded input of FILE");
    app.add_option("--record", options.recordFile, "Record this run's input to FILE");
    app.add_option("--log", options.logFile, "Write the log to FILE as well");
    app.add_option("--state", options.stateFile, "Write a JSON summary to FILE when the run ends");
    app.add_option("--scene", options.scene, "Open the registered scene NAME instead of the stored level");
    app.add_flag("--autoplay", options.autoplay,
                 "Let the bot play; headless and without --frames it plays one full cycle of the twelve levels");
    app.add_flag("--quiet", options.quiet, "Keep the log off the standard output (--log still gets it)");
    std::string size;
    auto* sizeOption = app.add_option("--size", size, "Window size WxH in window pixels (default 540x960)");
    app.add_option("--screenshot", options.screenshotFile, "Save a PNG of the last frame to FILE (window only)");
    app.add_flag("--profile", options.profile, "Print the median and 99th percentile logic and draw times at exit");
    std::string ads;
    auto* adsOption =
        app.add_option("--ads", ads, "How the simulated ads answer: fill (the default), nofill, fail or slow");

    // Unknown arguments are reported by us, in the order they were given.
    app.allow_extras();

    ParsedOptions result;
    // CLI11 reports help and version by throwing. Both types derive from ParseError, so their
    // handlers must stay ahead of it, or --help would end with exit code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion&) {
        result.output = std::string("lanerider ") + LR_VERSION + "\n";
        return result;
    } catch (const CLI::ParseError& e) {
        result.exitCode = 2;
        result.output = "lanerider: " + Escape(e.what(), 300) + "\nRun with --help for the options.\n";
        return result;
    }

    // Returns a copy of `result`, whose options are still empty at this point, which tells the
    // caller to exit.
    auto fail = [&](const std::string& message) {
        result.exitCode = 2;
        result.output = "lanerider: " + message + "\nRun with --help for the options.\n";
        return result;
    };
    // The hint is added for a single leftover only. With "--foo 3" both words are left over, and
    // the second is not an option.
    if (!app.remaining().empty()) {
        std::string unexpected;
        for (const std::string& arg : app.remaining())
            unexpected += " " + Quote(arg);
        return fail("not expected:" + unexpected + (app.remaining().size() == 1 ? " (no such option)" : ""));
    }
    // The count tells a given option from an absent one, so an empty text is refused instead of
    // being taken as no limit.
    if (framesOption->count() > 0) {
        uint64_t count = 0;
        // Limiting the value to the int64_t maximum keeps the cast below from turning negative.
        std::string error = ParseWholeNumber("--frames", frames, uint64_t(std::numeric_limits<int64_t>::max()),
                                             "the number of frames", count);
        if (!error.empty())
            return fail(error);
        options.frames = int64_t(count);
    }
    if (seedOption->count() > 0) {
        uint64_t value = 0;
        std::string error = ParseWholeNumber("--seed", seed, std::numeric_limits<uint64_t>::max(), "a seed", value);
        if (!error.empty())
            return fail(error);
        options.seed = value;
    }
    if (sizeOption->count() > 0) {
        std::string error = ParseSize(size, options.windowWidth, options.windowHeight);
        if (!error.empty())
            return fail(error);
    }
    if (options.autoplay && options.replayFile)
        return fail("--autoplay and --replay both give the run's input; use one of them");
    if (adsOption->count() > 0) {
        std::optional<AdFill> fill = ParseAdFill(ads);
        if (!fill)
            return fail("--ads " + Quote(ads) + ": expected fill, nofill, fail or slow");
        options.ads = *fill;
    }
    if (options.headless && options.screenshotFile)
        return fail("--screenshot needs the window; it cannot be used with --headless");
    // Pairs keep their command-line order, and a repeated key stays as separate entries.
    for (const std::string& text : prefs) {
        std::pair<std::string, int> pref;
        std::string error = ParsePref(text, pref);
        if (!error.empty())
            return fail(error);
        options.prefs.push_back(std::move(pref));
    }
    result.options = std::move(options);
    return result;
}

} // namespace lr
