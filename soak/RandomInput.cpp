/*
 * Random play is produced one frame at a time: each new frame first decides what the held pointer
 * does, then the fingers, then whether a control or a key is pressed. All these choices draw from
 * one random generator, so the order and number of draws are part of what a seed reproduces. The
 * pointer and the fingers keep their state between frames, so a move or a release follows a press
 * that was sent earlier.
 */
#include "RandomInput.h"

#include <algorithm>

namespace lr {

namespace {

// Chances per frame (60 frames a second).
constexpr float kHoldChance = 0.04f;    // a released pointer goes down
constexpr float kReleaseChance = 0.02f; // a held pointer comes up (a hold lasts under a second on average)
constexpr float kDragChance = 0.5f;     // a held pointer moves
constexpr float kPressChance = 0.01f;   // one of the controls is pressed
constexpr float kKeyChance = 0.005f;
constexpr float kTouchChance = 0.01f;
constexpr float kMaxDrag = 80.0f; // pixels in one frame
constexpr size_t kMaxFingers = 3;

} // namespace

RandomInput::RandomInput(uint64_t seed, std::vector<std::string> controls, std::vector<std::string> keys,
                         float screenWidth, float screenHeight)
    : _random(seed), _controls(std::move(controls)), _keys(std::move(keys)), _width(screenWidth),
      _height(screenHeight) {}

void RandomInput::Poll(int64_t frame, std::vector<InputEvent>& events) {
    // The world may poll a frame again; it gets nothing new.
    if (frame <= _lastFrame)
        return;
    // Frame numbers must rise for anything to be sent; starting from -1 lets frame 0 through.
    _lastFrame = frame;
    Pointer(events);
    Touches(events);
    if (!_controls.empty() && _random.Value() < kPressChance)
        events.push_back(InputEvent::PressControl(_controls[size_t(_random.Range(0, int(_controls.size())))]));
    if (!_keys.empty() && _random.Value() < kKeyChance)
        events.push_back(InputEvent::KeyPress(_keys[size_t(_random.Range(0, int(_keys.size())))]));
}

void RandomInput::Pointer(std::vector<InputEvent>& events) {
    if (!_held) {
        if (_random.Value() < kHoldChance) {
            _x = _random.Range(0.0f, _width);
            // Presses start at 30% of the height or beyond: on a 960-pixel screen, y lies between
            // 288 and 960.
            _y = _random.Range(_height * 0.3f, _height);
            _held = true;
            events.push_back(InputEvent::Down(_x, _y));
        }
        return;
    }
    if (_random.Value() < kReleaseChance) {
        _held = false;
        events.push_back(InputEvent::Up());
    } else if (_random.Value() < kDragChance) {
        // A drag changes x alone and stops at the screen's edges, so y stays where the press
        // began.
        _x = std::clamp(_x + _random.Range(-kMaxDrag, kMaxDrag), 0.0f, _width);
        events.push_back(InputEvent::Move(_x, _y));
    }
}

void RandomInput::Touches(std::vector<InputEvent>& events) {
    if (_random.Value() >= kTouchChance)
        return;
    auto at = [&] { return glm::vec2(_random.Range(0.0f, _width), _random.Range(0.0f, _height)); };
    // With no finger down a touch must begin, and with three down one must move or lift; in
    // between it is an even choice.
    if (_fingers.size() < kMaxFingers && (_fingers.empty() || _random.Value() < 0.5f)) {
        const glm::vec2 p = at();
        _fingers.push_back(_nextFinger++);
        events.push_back(InputEvent::TouchAt(_fingers.back(), TouchPhase::Began, p.x, p.y));
        return;
    }
    const size_t which = size_t(_random.Range(0, int(_fingers.size())));
    const glm::vec2 p = at();
    const bool lift = _random.Value() < 0.5f;
    events.push_back(InputEvent::TouchAt(_fingers[which], lift ? TouchPhase::Ended : TouchPhase::Moved, p.x, p.y));
    // The finger is forgotten only after its Ended event has read its id.
    if (lift)
        _fingers.erase(_fingers.begin() + long(which));
}

} // namespace lr
