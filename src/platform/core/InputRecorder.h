#pragma once

#include "platform/core/Input.h"
#include "platform/core/ReplayFile.h"

#include <filesystem>
#include <string>

namespace lr {

// Records a run's input as a replay, whatever the source (window, replay, bot).
class InputRecorder {
public:
    // Frames never decrease from one call to the next. Only the fields the event's kind uses are kept, so the
    // recording equals what its saved file loads back as.
    void Record(int64_t frame, const InputEvent& event);
    void SetSeed(uint64_t seed) { _replay.seed = seed; }
    // The last frame the run played, so that a replay whose input ended early still runs as long.
    void Finish(int64_t lastFrame);

    const Replay& replay() const { return _replay; }

    // Replaces `file` atomically (a temporary file beside it, synced, then renamed over it), so a crash leaves the
    // old file or the new one. On failure sets *error to a message naming the path and leaves `file` alone.
    bool Save(const std::filesystem::path& file, std::string* error) const;

private:
    Replay _replay;
};

} // namespace lr
