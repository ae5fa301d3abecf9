#include "platform/framework/GameEvents.h"

#include "platform/core/World.h"

#include <string>

namespace lr {

void GameEvents::Listen(Component& listener, std::string_view eventName, Handler handler) {
    auto found = _events.find(eventName);
    if (found == _events.end())
        found = _events.emplace(std::string(eventName), Entry{}).first;
    found->second.handlers.Subscribe(listener, std::move(handler));
}

void GameEvents::Send(std::string_view eventName) {
    std::string name(eventName);
    world().log().Write("Game event " + name);
    auto found = _events.find(eventName);
    if (found == _events.end())
        found = _events.emplace(name, Entry{}).first;
    ++found->second.sent;
    found->second.handlers.Invoke(world().log(), "a handler of the game event " + name);
}

int GameEvents::sentCount(std::string_view eventName) const {
    auto found = _events.find(eventName);
    return found == _events.end() ? 0 : found->second.sent;
}

} // namespace lr
