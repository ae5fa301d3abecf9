#pragma once

#include "platform/core/Input.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;

namespace lr {

class World;

// The window as an input source: SDL's mouse, touch and key events become the game's input events, queued until
// the next frame takes them (so a recorder sees them like any other source's).
//   - mouse buttons: left is 0, right is 1; positions in window pixels;
//   - touches: fingers numbered from 0 in the order they land, positioned in window pixels, with their phases
//     (taps also reach the UI as the left button, which SDL makes from them);
//   - Space and Enter press "MainAction";
//   - Escape presses ResumeButton or PauseButton, whichever is on screen when the frame takes it;
//   - losing focus lets go of what is held and, when a level run is going, presses its pause control.
class WindowInput : public InputSource {
public:
    explicit WindowInput(World& world) : _world(world) {}

    // Takes one SDL event; `window` is the window's size in window pixels (touches come as fractions of it).
    void Handle(const SDL_Event& event, glm::vec2 window);
    // The window lost focus or the game went to the background.
    void Background();

    void Poll(int64_t frame, std::vector<InputEvent>& events) override;

private:
    struct Pending {
        InputEvent event;
        bool escape = false; // resolved to a control when the frame takes it
        bool pause = false;  // likewise: the background pause, if a run is going
    };

    struct Finger {
        int number = 0;
        glm::vec2 at{0.0f};
    };

    void Add(InputEvent event);

    World& _world;
    std::vector<Pending> _pending;
    std::map<int64_t, Finger> _fingers; // by SDL finger id
    std::array<bool, Input::kButtons> _held{};
    glm::vec2 _pointer{0.0f};
};

} // namespace lr
