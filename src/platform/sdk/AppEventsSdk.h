#pragma once

#include "platform/core/Service.h"
#include "platform/core/Signal.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace lr {

// Stand-in for the app-events analytics SDK. Whether initialisation succeeds is set in code (tests) or by the app.
class AppEventsSdk : public Service {
public:
    using Service::Service;

    bool IsInitialized() const { return _initialized; }
    // Initialises at once, then calls `onInitComplete`.
    void Init(const std::function<void()>& onInitComplete);
    // Fired with isGameShown when the SDK's own screens cover (false) or uncover (true) the game; tests and the app
    // raise it with CoverGame().
    Signal<bool> onHideShow{"hide-and-show"};
    void ActivateApp();
    void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                     const std::map<std::string, std::string>& parameters);

    // Simulation controls.
    bool initSucceeds = true;
    void CoverGame(bool covered);

    int activations() const { return _activations; }

private:
    bool _initialized = false;
    int _activations = 0;
};

} // namespace lr
