/*
 * Collects a run's events with their frame numbers in a Replay and writes it out as text. Record
 * appends during the run and Finish sets the end frame; Save then checks, formats and replaces the
 * file, stopping at the first step that fails.
 */
#include "platform/core/InputRecorder.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/InputFile.h"

#include <cassert>

namespace lr {

namespace {

// Rebuilding the event through its factory resets the fields its kind does not use: a PointerUp at
// (5, 7) keeps its button, but its position becomes (0, 0).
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

} // namespace

void InputRecorder::Record(int64_t frame, const InputEvent& event) {
    assert(frame >= 0 && (_replay.events.empty() || frame >= _replay.events.back().first));
    _replay.events.emplace_back(frame, Trimmed(event));
}

void InputRecorder::Finish(int64_t lastFrame) {
    _replay.endFrame = lastFrame;
}

bool InputRecorder::Save(const std::filesystem::path& file, std::string* error) const {
    // The caller may pass a null error; the failure then shows only in the returned false.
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
    // The bound applies to the formatted text, so it can be tested only after Format.
    if (text.size() > ReplayFile::kMaxFileBytes)
        return fail("the recording is larger than the " + InputFile::SizeText(ReplayFile::kMaxFileBytes) +
                    " a replay may hold");

    if (std::string reason = AtomicFile::Replace(file, text); !reason.empty())
        return fail(reason);
    return true;
}

} // namespace lr
