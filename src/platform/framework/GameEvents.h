#pragma once

#include "platform/core/FrameSystem.h"
#include "platform/spline/SplineEvent.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace lr {

class Component;

// The game's named events ("GameStart", "LifeLost", "GameOver", ...), so that the one who sends an event and
// those who react to it need not know each other. A listener is tied to a component: once the component is
// destroyed its handlers are dropped uncalled, so a scene's listeners go with their scene.
class GameEvents : public FrameSystem {
public:
    using Handler = std::function<void()>;

    explicit GameEvents(World& world) : FrameSystem(world) {}

    void Listen(Component& listener, std::string_view eventName, Handler handler);
    // Writes "Game event NAME" to the log, then calls the event's handlers in the order they were added. A
    // handler added while the event is being sent waits for the next one; one that fails is logged and the others
    // still run.
    void Send(std::string_view eventName);

    // How many times the event has been sent since the world began.
    int sentCount(std::string_view eventName) const;

private:
    struct Entry {
        SplineEvent handlers;
        int sent = 0;
    };
    std::map<std::string, Entry, std::less<>> _events;
};

} // namespace lr
