/*
 * Turns SDL events into the game's input events. Handle and Background append to one queue in the
 * order things happen, and Poll empties it when a frame asks for input. Escape and the background
 * pause are queued as flagged entries, because what they press depends on the state of the world
 * when the frame takes them. Held buttons and landed fingers are remembered so that Background can
 * let go of them.
 */
#include "app/WindowInput.h"

#include "app/BackgroundPause.h"
#include "platform/core/World.h"
#include "platform/ui/ButtonNames.h"
#include "platform/ui/UISystem.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace lr {

namespace {

// Gives -1 for a button the game has no number for; Handle must drop that before using the result
// as an index into _held.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    default:
        return -1;
    }
}

} // namespace

// A move replaces a move directly before it: moves to x = 10, 12 and 15 and then a press leave the
// move to 15 and the press. Any other event in between ends the run, so a press or release still
// happens where the pointer was.
void WindowInput::Add(InputEvent event) {
    // Only the last position of a run of moves matters to a frame.
    if (event.kind == InputEvent::Kind::PointerMove && !_pending.empty() &&
        _pending.back().event.kind == InputEvent::Kind::PointerMove && !_pending.back().escape &&
        !_pending.back().pause) {
        _pending.back().event = event;
        return;
    }
    _pending.push_back({std::move(event)});
}

void WindowInput::Handle(const SDL_Event& event, glm::vec2 window) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = ButtonOf(event.button.button);
        if (button < 0)
            return;
        glm::vec2 at(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        if (down) {
            _pointer = at;
            _held[static_cast<size_t>(button)] = true;
            Add(InputEvent::Down(at.x, at.y, button));
        } else {
            // A release carries no position, so when the pointer has moved since the last event a
            // move there goes first.
            if (at != _pointer) {
                _pointer = at;
                Add(InputEvent::Move(at.x, at.y));
            }
            _held[static_cast<size_t>(button)] = false;
            Add(InputEvent::Up(button));
        }
        return;
    }
    case SDL_MOUSEMOTION:
        _pointer = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
        Add(InputEvent::Move(_pointer.x, _pointer.y));
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        glm::vec2 at(event.tfinger.x * window.x, event.tfinger.y * window.y);
        int64_t id = static_cast<int64_t>(event.tfinger.fingerId);
        auto found = _fingers.find(id);
        if (event.type == SDL_FINGERDOWN || found == _fingers.end()) {
            if (event.type != SDL_FINGERDOWN && found == _fingers.end())
                return; // a finger that landed before the window had focus
            // Takes the lowest number no finger holds: with 0 and 2 down, the next finger is 1.
            // Numbers are therefore used again after a finger lifts.
            int number = 0;
            while (
                std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.second.number == number; }))
                ++number;
            _fingers.insert_or_assign(id, Finger{number, at});
            Add(InputEvent::TouchAt(number, TouchPhase::Began, at.x, at.y));
            return;
        }
        // Kept so that Background can cancel the touch at its last position.
        found->second.at = at;
        if (event.type == SDL_FINGERMOTION) {
            Add(InputEvent::TouchAt(found->second.number, TouchPhase::Moved, at.x, at.y));
        } else {
            Add(InputEvent::TouchAt(found->second.number, TouchPhase::Ended, at.x, at.y));
            _fingers.erase(found);
        }
        return;
    }
    case SDL_KEYDOWN: {
        if (event.key.repeat)
            return;
        SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2)
            Add(InputEvent::KeyPress("MainAction"));
        else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
            _pending.push_back({InputEvent::PressControl(""), true, false});
        return;
    }
    default:
        return;
    }
}

// Lets go of everything held before queueing the pause, so the game sees the releases first. A
// finger still on the screen is forgotten here, and Handle ignores its later moves and its lift
// until it lands anew.
void WindowInput::Background() {
    for (int button = 0; button < Input::kButtons; ++button) {
        if (_held[static_cast<size_t>(button)]) {
            _held[static_cast<size_t>(button)] = false;
            Add(InputEvent::Up(button));
        }
    }
    for (const auto& [id, finger] : _fingers)
        Add(InputEvent::TouchAt(finger.number, TouchPhase::Cancelled, finger.at.x, finger.at.y));
    _fingers.clear();
    _pending.push_back({InputEvent::PressControl(""), false, true});
}

// The queue is moved out whole, and the clear leaves the moved-from vector surely empty. Events
// are appended to what the caller's list already holds.
void WindowInput::Poll(int64_t, std::vector<InputEvent>& events) {
    std::vector<Pending> pending = std::move(_pending);
    _pending.clear();
    for (Pending& item : pending) {
        if (item.pause) {
            // Asked now rather than when focus was lost, since the world may have changed in
            // between.
            if (BackgroundPause::Wanted(_world))
                events.push_back(BackgroundPause::Event());
            continue;
        }
        if (item.escape) {
            UISystem* ui = _world.FindSystem<UISystem>();
            if (!ui)
                continue;
            // Resume is tried before pause, and the first one shown is pressed. With neither on
            // screen, or no UI system, Escape does nothing.
            std::vector<std::string> shown = ui->PressableButtonNames();
            for (const char* name : {ButtonNames::ResumeButton, ButtonNames::PauseButton}) {
                if (std::find(shown.begin(), shown.end(), name) != shown.end()) {
                    events.push_back(InputEvent::PressControl(name));
                    break;
                }
            }
            continue;
        }
        events.push_back(std::move(item.event));
    }
}

} // namespace lr
