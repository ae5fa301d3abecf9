#pragma once

#include "platform/core/Input.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lr {

// A recorded run's input: the seed, the events by frame, and where the recording stopped.
struct Replay {
    std::optional<uint64_t> seed;
    // The last frame the run played; the replay runs to it even when its input ended earlier.
    std::optional<int64_t> endFrame;
    // (frame, event) in the order they happened; frames never decrease.
    std::vector<std::pair<int64_t, InputEvent>> events;

    bool operator==(const Replay&) const = default;
};

// The names a replay may use: the controls it can press and the input buttons it can name. Any other name is an
// error, so that a misspelt control is reported instead of pressing nothing.
struct ReplayNames {
    std::vector<std::string> controls; // "StartButton", ...
    std::vector<std::string> keys;     // "MainAction"
};

// The replay text format, version 1. One item a line; `#` starts a comment anywhere; blank lines are ignored.
//   lanerider-replay 1              first non-comment line
//   seed N                          optional, once, before any frame or end line
//   frame N press NAME              click the centre of the named control
//   frame N key NAME                press and release the named input button
//   frame N down X Y [BUTTON]       mouse button 0 (default) or 1 goes down at window pixel (X, Y) from the top-left
//   frame N move X Y
//   frame N up [BUTTON]
//   frame N touch ID PHASE X Y      PHASE: began, moved, stationary, ended, cancelled
//   end N                           optional, once, after the last frame line, N >= its frame
// Frames are whole numbers from 0 that never decrease. X and Y are numbers (decimals allowed). Names are one token
// of [A-Za-z0-9_] and one of the ReplayNames. A file holds at most kMaxFileBytes.
class ReplayFile {
public:
    static constexpr int kVersion = 1;
    // About 40 game hours of a finger dragging every frame; a larger file is refused unread.
    static constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;

    // On failure sets *error (when given) to what is wrong and on which line; text from the file is quoted,
    // escaped and shortened.
    static std::optional<Replay> Parse(std::string_view text, const ReplayNames& names, std::string* error);
    // As Parse, with the file named in the error. A regular file or a pipe is read; a device, directory or
    // terminal is refused, as is anything larger than kMaxFileBytes, and reading ends when `stop` is set.
    static std::optional<Replay> Load(const std::filesystem::path& file, const ReplayNames& names,
                                      const std::atomic<bool>& stop, std::string* error);

    // Text that Parse reads back to the same replay, numbers exactly. Writes only the fields each event kind uses.
    // A replay that Check rejects gives text that Parse rejects too.
    static std::string Format(const Replay& replay);
    // Whether the replay can be written: frames from 0 and never decreasing, end not before the last event,
    // buttons 0 or 1, finite positions, names of valid form. On failure sets *error to the first problem and its
    // frame.
    static bool Check(const Replay& replay, std::string* error);

    // One token of [A-Za-z0-9_].
    static bool IsValidName(std::string_view name);
};

} // namespace lr
