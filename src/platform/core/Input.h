#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lr {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f}; // window pixels, x to the right from the left edge, y down from the top
    TouchPhase phase = TouchPhase::Began;
};

// One raw input event, as a window, a replay file, a test script or the autoplay bot delivers it.
struct InputEvent {
    enum class Kind {
        PointerDown, // mouse button `button` goes down at `position`
        PointerMove, // the pointer moves to `position`
        PointerUp,   // mouse button `button` goes up where the pointer is
        Key,         // the named input button `name` is pressed and released within the frame
        Press,       // click the centre of the UI control named `name`
        Touch,       // finger `fingerId` is at `position` in `phase`
    };

    Kind kind = Kind::PointerMove;
    glm::vec2 position{0.0f};
    int button = 0;
    std::string name;
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;

    static InputEvent Down(float x, float y, int button = 0) { return {Kind::PointerDown, {x, y}, button, {}, 0, {}}; }
    static InputEvent Move(float x, float y) { return {Kind::PointerMove, {x, y}, 0, {}, 0, {}}; }
    static InputEvent Up(int button = 0) { return {Kind::PointerUp, {}, button, {}, 0, {}}; }
    static InputEvent KeyPress(std::string name) { return {Kind::Key, {}, 0, std::move(name), 0, {}}; }
    static InputEvent PressControl(std::string name) { return {Kind::Press, {}, 0, std::move(name), 0, {}}; }
    static InputEvent TouchAt(int fingerId, TouchPhase phase, float x, float y) {
        return {Kind::Touch, {x, y}, 0, {}, fingerId, phase};
    }

    bool operator==(const InputEvent&) const = default;
};

// Where a frame's input comes from. Frames count from 0, the first frame of the boot scene.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events of `frame` to `events`, in the order they happened.
    virtual void Poll(int64_t frame, std::vector<InputEvent>& events) = 0;
    // True once the source has nothing more to give after `frame` (a replay that has ended).
    virtual bool Finished(int64_t) const { return false; }
};

// The input snapshot of the current frame. The runtime fills it at the start of each frame.
class Input {
public:
    static constexpr int kButtons = 2; // mouse buttons 0 (left) and 1 (right)
    // The named input buttons; the window presses "MainAction" for Space and Enter.
    static constexpr std::array<const char*, 1> kActionNames{"MainAction"};

    bool IsHeld(int button) const;
    bool WentDown(int button) const;
    bool WentUp(int button) const;
    glm::vec2 pointer() const { return _pointer; }

    const std::vector<Touch>& touches() const { return _touches; }
    int touchCount() const { return static_cast<int>(_touches.size()); }

    // Named input buttons, e.g. "MainAction".
    bool ActionWentDown(std::string_view name) const;

    // Runtime side: start a new frame (clears the went-down/went-up edges, ages the touches), then apply events.
    void BeginFrame();
    void Apply(const InputEvent& event);

private:
    std::array<bool, kButtons> _held{};
    std::array<bool, kButtons> _down{};
    std::array<bool, kButtons> _up{};
    glm::vec2 _pointer{0.0f};
    std::vector<Touch> _touches;                    // in the order they began
    std::unordered_map<int, size_t> _touchByFinger; // finger id -> index into _touches
    std::vector<std::string> _actions;              // pressed this frame
};

} // namespace lr
