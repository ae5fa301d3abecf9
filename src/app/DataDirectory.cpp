/*
 * The data directory is first chosen from the environment and then made ready by creating it and
 * writing a trial file. Choosing touches nothing on disk, so a caller must prepare the directory
 * before storing files there.
 */
#include "app/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lr {

std::filesystem::path DataDirectory::Default(std::string* note) {
    // A variable that is set but empty counts as unset; otherwise the result would be a path
    // relative to the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "lanerider";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "lanerider";
    }
    std::error_code error;
    std::filesystem::path fallback = std::filesystem::absolute("lanerider-data", error);
    // If the current directory cannot be resolved, the relative path is still usable as a name.
    if (error)
        fallback = "lanerider-data";
    if (note)
        *note = "neither XDG_DATA_HOME nor HOME is set, so the settings and analytics go to " + fallback.string();
    return fallback;
}

std::string DataDirectory::Prepare(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        return "data directory " + directory.string() + " cannot be created: " + error.message();
    if (!std::filesystem::is_directory(directory, error)) {
        return "data directory " + directory.string() + " is not a directory";
    }
    // Opening a real file tests what permission bits alone may not show, such as a read-only file
    // system.
    std::filesystem::path probe = directory / ".write-test";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return "data directory " + directory.string() + " cannot be written: " + std::strerror(errno);
    ::close(fd);
    std::filesystem::remove(probe, error);
    return {};
}

} // namespace lr
