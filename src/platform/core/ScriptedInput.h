#pragma once

#include "platform/core/Input.h"

#include <map>
#include <string>

namespace lr {

// Input written by a test: queue events at frames, then step the frames. It never finishes on its own; tests
// decide how many frames to step.
class ScriptedInput : public InputSource {
public:
    // Events queued for the same frame come out in the order they were queued.
    void At(int64_t frame, InputEvent event);
    void Down(int64_t frame, float x, float y, int button = 0) { At(frame, InputEvent::Down(x, y, button)); }
    void Move(int64_t frame, float x, float y) { At(frame, InputEvent::Move(x, y)); }
    void Up(int64_t frame, int button = 0) { At(frame, InputEvent::Up(button)); }
    void Press(int64_t frame, std::string control) { At(frame, InputEvent::PressControl(std::move(control))); }
    void Key(int64_t frame, std::string name) { At(frame, InputEvent::KeyPress(std::move(name))); }
    void Touch(int64_t frame, int fingerId, TouchPhase phase, float x, float y) {
        At(frame, InputEvent::TouchAt(fingerId, phase, x, y));
    }
    void Clear() { _events.clear(); }

    void Poll(int64_t frame, std::vector<InputEvent>& events) override;

private:
    std::multimap<int64_t, InputEvent> _events;
};

} // namespace lr
