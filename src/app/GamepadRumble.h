#pragma once

#include "platform/sdk/HapticsSdk.h"

#include <cstdint>
#include <deque>

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace lr {

// Plays haptic requests on the first connected gamepad's rumble, pulse by pulse (HapticsSdk::Pattern). Pads
// come and go with SDL's device events.
class GamepadRumble {
public:
    GamepadRumble() = default;
    GamepadRumble(const GamepadRumble&) = delete;
    GamepadRumble& operator=(const GamepadRumble&) = delete;
    ~GamepadRumble();

    // Takes SDL's controller-added and -removed events. Returns true if the connection changed.
    bool Handle(const SDL_Event& event);
    bool connected() const { return _pad != nullptr; }

    // Queues the pulses of `kind` after those already queued.
    void Play(HapticKind kind);
    // Starts the pulses that are due; called once per display frame.
    void Update();

private:
    struct Pulse {
        uint64_t startMs;
        int lengthMs;
    };

    SDL_GameController* _pad = nullptr;
    int32_t _padId = -1;
    std::deque<Pulse> _pulses;
    uint64_t _queueEndMs = 0;
};

} // namespace lr
