#pragma once

#include <cerrno>
#include <string_view>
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
    // Writes all of `text`, however many calls it takes: 0 when done, otherwise the errno.
    int WriteAll(std::string_view text) const {
        for (size_t written = 0; written < text.size();) {
            const ssize_t count = ::write(_fd, text.data() + written, text.size() - written);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return errno;
            written += static_cast<size_t>(count);
        }
        return 0;
    }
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
