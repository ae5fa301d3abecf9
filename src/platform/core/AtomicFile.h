#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lr {

// Writes a file the game owns (the stored settings, a recorded replay, the --state summary) so that a kill at any
// moment leaves either the old content or the new, and so that nothing already in the folder can redirect it:
//   - a regular file (or none yet) is replaced: the text goes to a new temporary file beside it, created
//     exclusively under a fresh name (so neither a file nor a link planted there in advance is ever written
//     through), synced, and renamed over it; the rename is synced too, and the file keeps its permissions;
//   - a symbolic link is kept: the file it leads to is the one replaced, in that file's folder;
//   - a device, FIFO or terminal (/dev/null, /dev/stdout, a pipe) is written into as it is, never replaced;
//   - a directory, socket or block device is refused.
class AtomicFile {
public:
    // Empty when done; otherwise the reason (a temporary file is removed again).
    static std::string Replace(const std::filesystem::path& file, std::string_view text);
    // Whether Replace could write `file` now, without writing anything: empty, or the reason it could not
    // (a folder that is missing or read-only, a directory in the file's place). For checking paths up front.
    static std::string CheckWritable(const std::filesystem::path& file);
};

} // namespace lr
