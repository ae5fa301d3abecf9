/*
 * Writes app events to the AnalyticsRecorder under "facebook" and tells listeners when the game is
 * covered. An activation is counted and recorded only after an Init that succeeded.
 */
#include "platform/sdk/AppEventsSdk.h"

#include "platform/core/World.h"
#include "platform/sdk/AnalyticsRecorder.h"

namespace lr {

void AppEventsSdk::Init(const std::function<void()>& onInitComplete) {
    _initialized = initSucceeds;
    // Called on failure too, so the callback has to ask IsInitialized() for the outcome.
    if (onInitComplete)
        onInitComplete();
}

void AppEventsSdk::ActivateApp() {
    if (!_initialized)
        return;
    ++_activations;
    world().System<AnalyticsRecorder>().Record({"facebook", "fb_mobile_activate_app"});
}

void AppEventsSdk::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                               const std::map<std::string, std::string>& parameters) {
    world().System<AnalyticsRecorder>().Record({"facebook", eventName, parameters, valueToSum});
}

void AppEventsSdk::CoverGame(bool covered) {
    // The signal carries whether the game is shown, so covering it (true) emits false.
    onHideShow.Emit(!covered);
}

} // namespace lr
