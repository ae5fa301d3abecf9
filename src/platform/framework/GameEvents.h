#pragma once

#include "platform/core/Service.h"
#include "platform/core/Signal.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lr {

// The game's named events ("GameStart", "LifeLost", "GameOver", ...), so that the one who sends an event and
// those who react to it need not know each other. Each name is a signal: connect to it as to any signal, and the
// connection ends with its owner, so a scene's listeners go with their scene.
//
//   world().System<GameEvents>().Event("GameOver").Connect(*this, &RoundFlow::OnGameOver);
class GameEvents : public Service {
public:
    explicit GameEvents(World& world) : Service(world) {}

    // The signal of `eventName`, made on first use.
    Signal<>& Event(std::string_view eventName);
    // Writes "Game event NAME" to the log, then emits the event's signal.
    void Send(std::string_view eventName);

    // How many times the event has been sent since the world began.
    int sentCount(std::string_view eventName) const;

private:
    struct Entry {
        explicit Entry(std::string_view eventName) : name(eventName), signal(name.c_str()) {}
        const std::string name; // the signal's name in error lines; the entry never moves
        Signal<> signal;
        int sent = 0;
    };
    Entry& EntryOf(std::string_view eventName);

    std::map<std::string, std::unique_ptr<Entry>, std::less<>> _events;
};

} // namespace lr
