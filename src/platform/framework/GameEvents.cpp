/*
 * Keeps one signal and send count per name; connecting or sending creates the entry, so either may
 * come first.
 */
#include "platform/framework/GameEvents.h"

#include "platform/core/World.h"

#include <string>

namespace lr {

GameEvents::Entry& GameEvents::EntryOf(std::string_view eventName) {
    auto found = _events.find(eventName);
    if (found == _events.end())
        found = _events.emplace(std::string(eventName), std::make_unique<Entry>(eventName)).first;
    return *found->second;
}

Signal<>& GameEvents::Event(std::string_view eventName) {
    return EntryOf(eventName).signal;
}

void GameEvents::Send(std::string_view eventName) {
    world().log().Write("Game event " + std::string(eventName));
    Entry& entry = EntryOf(eventName);
    // Counted before the emit, so a listener that calls sentCount already sees this send.
    ++entry.sent;
    entry.signal.Emit();
}

int GameEvents::sentCount(std::string_view eventName) const {
    // Asking about an unused name gives 0 and adds no entry.
    auto found = _events.find(eventName);
    return found == _events.end() ? 0 : found->second->sent;
}

} // namespace lr
