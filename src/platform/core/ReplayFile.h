#pragma once

#include "platform/core/Input.h"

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
// of [A-Za-z0-9_].
class ReplayFile {
public:
    static constexpr int kVersion = 1;

    // On failure sets *error (when given) to what is wrong and on which line.
    static std::optional<Replay> Parse(std::string_view text, std::string* error);
    // As Parse, with the file named in the error; an unreadable file is reported with the OS reason.
    static std::optional<Replay> Load(const std::filesystem::path& file, std::string* error);

    // Text that Parse reads back to the same replay, numbers exactly. Writes only the fields each event kind uses.
    // A replay that Check rejects gives text that Parse rejects too.
    static std::string Format(const Replay& replay);
    // Whether the replay can be written: frames from 0 and never decreasing, end not before the last event,
    // buttons 0 or 1, finite positions, valid names. On failure sets *error to the first problem and its frame.
    static bool Check(const Replay& replay, std::string* error);

    // One token of [A-Za-z0-9_].
    static bool IsValidName(std::string_view name);
};

} // namespace lr
