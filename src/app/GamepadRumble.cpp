/*
 * Turns haptic patterns into timed pulses on one gamepad: Handle tracks the pad, Play queues
 * pulses, and Update, called each frame, starts those that are due.
 */
#include "app/GamepadRumble.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace lr {

GamepadRumble::~GamepadRumble() {
    if (_pad)
        SDL_GameControllerClose(_pad);
}

bool GamepadRumble::Handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && !_pad) {
        // For an added device the event carries a device index, for a removed one an instance id,
        // so the id is looked up here for the later comparison.
        _pad = SDL_GameControllerOpen(event.cdevice.which);
        if (_pad)
            _padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_pad));
        return _pad != nullptr;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED && _pad && event.cdevice.which == _padId) {
        SDL_GameControllerClose(_pad);
        _pad = nullptr;
        _padId = -1;
        _pulses.clear();
        return true;
    }
    return false;
}

void GamepadRumble::Play(HapticKind kind) {
    if (!_pad)
        return;
    uint64_t at = std::max<uint64_t>(SDL_GetTicks64(), _queueEndMs);
    std::vector<int> pattern = HapticsSdk::Pattern(kind);
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Even entries are pulses and odd ones pauses: 20, 30, 40 queued at 1000 gives pulses at
        // 1000 and 1050, and the queue ends at 1090.
        if (i % 2 == 0)
            _pulses.push_back({at, pattern[i]});
        at += static_cast<uint64_t>(std::max(pattern[i], 0));
    }
    _queueEndMs = at;
}

void GamepadRumble::Update() {
    uint64_t now = SDL_GetTicks64();
    while (_pad && !_pulses.empty() && _pulses.front().startMs <= now) {
        SDL_GameControllerRumble(_pad, 0x9000, 0xC000, static_cast<Uint32>(std::max(_pulses.front().lengthMs, 1)));
        _pulses.pop_front();
    }
}

} // namespace lr
