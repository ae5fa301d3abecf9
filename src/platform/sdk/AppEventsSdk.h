#pragma once

#include "platform/core/FrameSystem.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace lr {

// Stand-in for the app-events analytics SDK. Whether initialisation succeeds is set in code (tests) or by the app.
class AppEventsSdk : public FrameSystem {
public:
    using FrameSystem::FrameSystem;

    bool IsInitialized() const { return _initialized; }
    // Calls `onInitComplete` at once. `onHideShow(isGameShown)` is called when the SDK's own screens cover or
    // uncover the game; tests and the app raise that with CoverGame().
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideShow);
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
    std::function<void(bool)> _onHideShow;
};

} // namespace lr
