#include "platform/core/InputRecorder.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lr {

namespace {

InputEvent Trimmed(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::PointerDown:
        return InputEvent::Down(event.position.x, event.position.y, event.button);
    case InputEvent::Kind::PointerMove:
        return InputEvent::Move(event.position.x, event.position.y);
    case InputEvent::Kind::PointerUp:
        return InputEvent::Up(event.button);
    case InputEvent::Kind::Key:
        return InputEvent::KeyPress(event.name);
    case InputEvent::Kind::Press:
        return InputEvent::PressControl(event.name);
    case InputEvent::Kind::Touch:
        return InputEvent::TouchAt(event.fingerId, event.phase, event.position.x, event.position.y);
    }
    return event;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

void InputRecorder::Record(int64_t frame, const InputEvent& event) {
    assert(frame >= 0 && (_replay.events.empty() || frame >= _replay.events.back().first));
    _replay.events.emplace_back(frame, Trimmed(event));
}

void InputRecorder::Finish(int64_t lastFrame) {
    _replay.endFrame = lastFrame;
}

bool InputRecorder::Save(const std::filesystem::path& file, std::string* error) const {
    auto fail = [&](std::string problem) {
        if (error)
            *error = "cannot save replay " + file.string() + ": " + std::move(problem);
        return false;
    };
    // Refuse to write what could not be played back.
    std::string problem;
    if (!ReplayFile::Check(_replay, &problem))
        return fail(problem);
    const std::string text = ReplayFile::Format(_replay);

    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return fail(std::strerror(errno));
    const bool written = ::fchmod(fd, 0644) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int reason = written ? errno : writeErrno;
        ::unlink(temporary.c_str());
        return fail(std::string(std::strerror(reason)) + " (writing " + temporary + ")");
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int reason = errno;
        ::unlink(temporary.c_str());
        return fail(std::strerror(reason));
    }
    return true;
}

} // namespace lr
