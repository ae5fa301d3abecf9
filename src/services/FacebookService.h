#pragma once

#include "platform/core/Behaviour.h"

#include <map>
#include <string>

namespace lr::Analytics {

// Sends the game's events to the app-events service.
class FacebookService : public Behaviour {
public:
    void InitSdk();
    void InitCallback();
    // The service's own screens cover (false) or uncover (true) the game.
    void OnHideShowGame(bool isGameShown);
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues);
};

} // namespace lr::Analytics
