#include "platform/core/AtomicFile.h"

#include "platform/core/FileDescriptor.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace lr {

namespace {

constexpr int kMaxLinks = 40; // as the kernel allows
constexpr int kNameAttempts = 100;

// Makes a rename inside the directory durable. Some file systems cannot sync a directory (EINVAL); their renames
// are as durable as they get.
int SyncDirectory(const std::filesystem::path& directory) {
    const FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno;
    return ::fsync(fd.get()) != 0 && errno != EINVAL ? errno : 0;
}

// Where a path finally leads once every symbolic link at its end is followed.
struct Target {
    std::filesystem::path path;
    bool exists = false;
    struct stat info {};
    // The path went through a process's descriptor link (/dev/stdout leads to /proc/self/fd/1): the kernel,
    // not the name, says what it is, so it is written into as it is.
    bool descriptorLink = false;
};

std::string Resolve(const std::filesystem::path& file, Target& target) {
    std::filesystem::path path = file;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        if (path.lexically_normal().string().starts_with("/proc/")) {
            target.path = path;
            target.descriptorLink = true;
            target.exists = ::stat(path.c_str(), &target.info) == 0;
            return target.exists ? std::string() : std::strerror(errno);
        }
        if (::lstat(path.c_str(), &target.info) != 0) {
            if (errno != ENOENT)
                return std::strerror(errno);
            target.path = path;
            target.exists = false;
            return {};
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.path = path;
            target.exists = true;
            return {};
        }
        std::array<char, 4096> link{};
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            return std::strerror(errno);
        if (static_cast<size_t>(length) >= link.size())
            return std::strerror(ENAMETOOLONG);
        const std::filesystem::path next(std::string(link.data(), static_cast<size_t>(length)));
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::strerror(ELOOP);
}

// A device, FIFO, terminal or descriptor link: opened as it is and written into, nothing created or renamed.
std::string WriteInPlace(const Target& target, std::string_view text) {
    // Non-blocking open: a FIFO that nobody reads fails at once (ENXIO) instead of hanging the game.
    // A regular file reached through a descriptor link is the program's own output: add to it, never overwrite.
    const int append = S_ISREG(target.info.st_mode) ? O_APPEND : 0;
    FileDescriptor fd(::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | append));
    if (fd.get() < 0)
        return errno == ENXIO ? std::string("nothing is reading from it") : std::strerror(errno);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return std::strerror(errno);
    if (const int error = fd.WriteAll(text); error != 0)
        return std::strerror(error);
    const int error = fd.Close();
    return error == 0 ? std::string() : std::strerror(error);
}

// A new file beside `target` that did not exist before this call, under a random name, never through a link.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    static std::mt19937_64 names{std::random_device{}()};
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".tmp-%08llx", static_cast<unsigned long long>(names() & 0xffffffffu));
        temporary = target;
        temporary += suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string ReplaceRegular(const Target& target, std::string_view text) {
    std::filesystem::path temporary;
    FileDescriptor fd(CreateTemporary(target.path, temporary));
    if (fd.get() < 0)
        return std::strerror(errno);
    int error = 0;
    // The replacement keeps the permissions the player gave the file.
    if (target.exists && ::fchmod(fd.get(), target.info.st_mode & 07777) != 0)
        error = errno;
    if (error == 0)
        error = fd.WriteAll(text);
    if (error == 0 && ::fsync(fd.get()) != 0)
        error = errno;
    if (const int closed = fd.Close(); error == 0)
        error = closed;
    if (error == 0 && std::rename(temporary.c_str(), target.path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return std::strerror(error);
    }
    error = SyncDirectory(target.path.has_parent_path() ? target.path.parent_path() : ".");
    return error == 0 ? std::string() : std::string("cannot sync the directory: ") + std::strerror(error);
}

// How a resolved target is written, or why it cannot be.
enum class Way { Replace, InPlace, Refused };

Way WayToWrite(const Target& target, std::string& refusal) {
    if (!target.exists)
        return Way::Replace;
    if (S_ISREG(target.info.st_mode))
        return target.descriptorLink ? Way::InPlace : Way::Replace;
    if (S_ISCHR(target.info.st_mode) || S_ISFIFO(target.info.st_mode))
        return Way::InPlace;
    if (S_ISDIR(target.info.st_mode))
        refusal = "is a directory";
    else if (S_ISBLK(target.info.st_mode))
        refusal = "is a block device; only files, pipes and terminals are written";
    else
        refusal = "is not a file that can be written";
    return Way::Refused;
}

} // namespace

std::string AtomicFile::Replace(const std::filesystem::path& file, std::string_view text) {
    Target target;
    if (std::string error = Resolve(file, target); !error.empty())
        return error;
    std::string refusal;
    switch (WayToWrite(target, refusal)) {
    case Way::Replace:
        return ReplaceRegular(target, text);
    case Way::InPlace:
        return WriteInPlace(target, text);
    case Way::Refused:
        break;
    }
    return refusal;
}

std::string AtomicFile::CheckWritable(const std::filesystem::path& file) {
    Target target;
    if (std::string error = Resolve(file, target); !error.empty())
        return error;
    std::string refusal;
    switch (WayToWrite(target, refusal)) {
    case Way::Replace: {
        // Replacing needs a folder to make the temporary file in; the file's own permissions do not matter.
        const std::filesystem::path folder = target.path.has_parent_path() ? target.path.parent_path() : ".";
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0)
            return "the folder " + folder.string() + " cannot be used: " + std::strerror(errno);
        if (!S_ISDIR(info.st_mode))
            return folder.string() + " is not a folder";
        if (::access(folder.c_str(), W_OK | X_OK) != 0)
            return "the folder " + folder.string() + " cannot be written: " + std::strerror(errno);
        return {};
    }
    case Way::InPlace:
        return ::access(target.path.c_str(), W_OK) == 0 ? std::string() : std::strerror(errno);
    case Way::Refused:
        break;
    }
    return refusal;
}

} // namespace lr
