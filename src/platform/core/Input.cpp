#include "platform/core/Input.h"

#include <algorithm>

namespace lr {

namespace {
bool ValidButton(int button) { return button >= 0 && button < Input::kButtons; }
} // namespace

bool Input::IsHeld(int button) const { return ValidButton(button) && _held[static_cast<size_t>(button)]; }

bool Input::WentDown(int button) const { return ValidButton(button) && _down[static_cast<size_t>(button)]; }

bool Input::WentUp(int button) const { return ValidButton(button) && _up[static_cast<size_t>(button)]; }

bool Input::ActionWentDown(std::string_view name) const {
    return std::find(_actions.begin(), _actions.end(), name) != _actions.end();
}

void Input::BeginFrame() {
    _down.fill(false);
    _up.fill(false);
    _actions.clear();
    // Touches that ended last frame are gone; the others hold still until an event says otherwise.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& touch : _touches) touch.phase = TouchPhase::Stationary;
}

void Input::Apply(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::PointerDown:
        _pointer = event.position;
        if (ValidButton(event.button)) {
            _held[static_cast<size_t>(event.button)] = true;
            _down[static_cast<size_t>(event.button)] = true;
        }
        break;
    case InputEvent::Kind::PointerMove:
        _pointer = event.position;
        break;
    case InputEvent::Kind::PointerUp:
        if (ValidButton(event.button)) {
            _held[static_cast<size_t>(event.button)] = false;
            _up[static_cast<size_t>(event.button)] = true;
        }
        break;
    case InputEvent::Kind::Key:
        _actions.push_back(event.name);
        break;
    case InputEvent::Kind::Press:
        break; // the runtime turns a press into a down and an up at the control's centre
    case InputEvent::Kind::Touch: {
        auto it = std::find_if(_touches.begin(), _touches.end(),
                               [&](const Touch& t) { return t.fingerId == event.fingerId; });
        if (it == _touches.end()) {
            _touches.push_back({event.fingerId, event.position, event.phase});
        } else {
            it->position = event.position;
            // A touch that began this frame keeps reading as begun if it also moves within the frame.
            if (!(it->phase == TouchPhase::Began && event.phase == TouchPhase::Moved)) it->phase = event.phase;
        }
        break;
    }
    }
}

} // namespace lr
