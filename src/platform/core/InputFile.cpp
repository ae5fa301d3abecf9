/*
 * Loads a file into memory in chunks of up to 64 KiB, once its type and size allow it. Read and
 * ReadStream share the loop in ReadFile, and the stop pointer tells them apart: null admits
 * regular files only, non-null also admits pipes and can end the loop. Text is returned only on
 * success; a failure part of the way through drops what was read.
 */
#include "platform/core/InputFile.h"

#include "platform/core/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lr {

namespace {

constexpr int kPollMilliseconds = 100;

InputFile::Result Fail(InputFile::Status status, std::string problem, int osError = 0) {
    InputFile::Result result;
    result.status = status;
    result.problem = std::move(problem);
    result.osError = osError;
    return result;
}

InputFile::Result SystemError(int error) {
    return Fail(InputFile::Status::Failed, std::strerror(error), error);
}

// Why a file of this type is not read, or empty when it is.
std::string RefusedType(mode_t mode, bool pipes) {
    if (S_ISREG(mode) || (pipes && S_ISFIFO(mode)))
        return {};
    if (S_ISDIR(mode))
        return "is a directory";
    if (S_ISCHR(mode))
        return "is a device or terminal, not a file";
    if (S_ISBLK(mode))
        return "is a block device, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    return "is not a regular file";
}

} // namespace

InputFile::Result InputFile::Read(const std::filesystem::path& file, size_t maxBytes) {
    return ReadFile(file, maxBytes, nullptr);
}

InputFile::Result InputFile::ReadStream(const std::filesystem::path& file, size_t maxBytes,
                                        const std::atomic<bool>& stop) {
    return ReadFile(file, maxBytes, &stop);
}

InputFile::Result InputFile::ReadFile(const std::filesystem::path& file, size_t maxBytes,
                                      const std::atomic<bool>* stop) {
    // A pipe can stay silent for ever, so it is accepted only from a caller that can stop the
    // read.
    const bool pipes = stop != nullptr;
    // The type is checked before opening: opening a device or terminal can itself have effects.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) // ENOTDIR: a part of the path is a file, not a folder
            return Fail(Status::Absent, std::strerror(errno), errno);
        return SystemError(errno);
    }
    if (std::string refused = RefusedType(info.st_mode, pipes); !refused.empty())
        return Fail(Status::NotAFile, refused);
    if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > maxBytes)
        return Fail(Status::TooLarge, "is larger than " + SizeText(maxBytes));

    // Non-blocking, so that opening a pipe with no writer does not hang; what was opened is checked again.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0)
        return SystemError(errno);
    // Refills info from the open descriptor, since the path may name something else by now.
    if (::fstat(fd.get(), &info) != 0)
        return SystemError(errno);
    if (std::string refused = RefusedType(info.st_mode, pipes); !refused.empty())
        return Fail(Status::NotAFile, refused);
    const bool isPipe = S_ISFIFO(info.st_mode);

    Result result;
    result.status = Status::Read;
    char buffer[64 * 1024];
    for (;;) {
        if (stop && stop->load())
            return Fail(Status::Stopped, "reading was stopped");
        // The descriptor is non-blocking, so the waiting is done in poll; without it a silent pipe
        // would spin on EAGAIN. The timeout brings the loop back to the stop check.
        if (isPipe) {
            pollfd ready{fd.get(), POLLIN, 0};
            const int count = ::poll(&ready, 1, kPollMilliseconds);
            if (count < 0 && errno != EINTR)
                return SystemError(errno);
            // A timeout (0) or an interrupted wait (-1 with EINTR) goes round again.
            if (count <= 0)
                continue;
        }
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count < 0)
            return SystemError(errno);
        // End of the file, or every writer has closed the pipe. An empty file gives Status::Read
        // with empty text.
        if (count == 0)
            return result;
        // Checked before appending, so text never exceeds maxBytes, though exactly maxBytes is
        // accepted. This is the bound for pipes, and for a regular file that grew after its size
        // was checked.
        if (result.text.size() + static_cast<size_t>(count) > maxBytes)
            return Fail(Status::TooLarge, "is larger than " + SizeText(maxBytes));
        result.text.append(buffer, static_cast<size_t>(count));
    }
}

std::string InputFile::SizeText(size_t bytes) {
    // Only whole multiples are shortened: 1048576 gives "1 MiB", but 1572864 gives "1572864
    // bytes".
    constexpr size_t kMiB = 1024 * 1024;
    if (bytes >= kMiB && bytes % kMiB == 0)
        return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace lr
