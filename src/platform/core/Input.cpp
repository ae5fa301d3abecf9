#include "platform/core/Input.h"

#include <algorithm>

namespace lr {

namespace {
bool ValidButton(int button) {
    return button >= 0 && button < Input::kButtons;
}
} // namespace

bool Input::IsHeld(int button) const {
    return ValidButton(button) && _held[static_cast<size_t>(button)];
}

bool Input::WentDown(int button) const {
    return ValidButton(button) && _down[static_cast<size_t>(button)];
}

bool Input::WentUp(int button) const {
    return ValidButton(button) && _up[static_cast<size_t>(button)];
}

bool Input::ActionWentDown(std::string_view name) const {
    return std::find(_actions.begin(), _actions.end(), name) != _actions.end();
}

void Input::BeginFrame() {
    _down.fill(false);
    _up.fill(false);
    _actions.clear();
    // Touches that ended last frame are gone; the others hold still until an event says otherwise.
    std::erase_if(_touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
    _touchByFinger.clear();
    for (size_t i = 0; i < _touches.size(); ++i) {
        _touches[i].phase = TouchPhase::Stationary;
        _touchByFinger.emplace(_touches[i].fingerId, i);
    }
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
        // Looked up by finger, so that a flood of fingers in one frame costs the same per touch as one.
        const auto [found, isNew] = _touchByFinger.try_emplace(event.fingerId, _touches.size());
        if (isNew) {
            _touches.push_back({event.fingerId, event.position, event.phase});
        } else {
            Touch& touch = _touches[found->second];
            touch.position = event.position;
            // A touch that began this frame keeps reading as begun if it also moves within the frame.
            if (!(touch.phase == TouchPhase::Began && event.phase == TouchPhase::Moved))
                touch.phase = event.phase;
        }
        break;
    }
    }
}

} // namespace lr
