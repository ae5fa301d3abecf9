#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>

namespace lr {

// Reads a whole file the game takes as input (stored settings, level data, a replay), with a bound on its size.
// A directory, device, terminal or socket is refused without being read, so /dev/zero or a terminal cannot make
// the game read for ever.
class InputFile {
public:
    enum class Status {
        Read,     // `text` holds the whole file
        Absent,   // no such file (or a dangling link)
        NotAFile, // a directory, device, terminal or socket (or a pipe, where only files are read)
        TooLarge, // more than the bound
        Failed,   // the system refused (permission, I/O error, a link loop); `osError` says why
        Stopped,  // `stop` was set while reading
    };

    struct Result {
        Status status = Status::Failed;
        std::string text;
        int osError = 0;
        // What went wrong, for a message after the file's name: "is a directory", "Permission denied", ...
        std::string problem;
    };

    // A regular file; a pipe is refused too.
    static Result Read(const std::filesystem::path& file, size_t maxBytes);
    // A regular file or a pipe (`--replay /dev/stdin`). A pipe is read until it ends, the bound is passed or
    // `stop` is set (looked at every 100 ms or sooner while the pipe is silent).
    static Result ReadStream(const std::filesystem::path& file, size_t maxBytes, const std::atomic<bool>& stop);

    // "64 MiB", "1 MiB", "512 bytes": a bound as messages give it.
    static std::string SizeText(size_t bytes);

private:
    static Result ReadFile(const std::filesystem::path& file, size_t maxBytes, const std::atomic<bool>* stop);
};

} // namespace lr
