#pragma once

#include <cerrno>
#include <unistd.h>

namespace lr {

// Owns an open file descriptor (-1 for none) and closes it when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0)
            ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return _fd; }
    bool valid() const { return _fd >= 0; }
    // Closes now: 0 when closed cleanly, otherwise the errno (a late write error shows here).
    int Close() {
        const int fd = _fd;
        _fd = -1;
        return fd < 0 || ::close(fd) == 0 ? 0 : errno;
    }

private:
    int _fd;
};

} // namespace lr
