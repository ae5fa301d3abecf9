/*
 * Connects a receiver to the four conversion-data signals, and passes events to the
 * AnalyticsRecorder and log text to the world's log. Start takes effect only once Init has run.
 */
#include "platform/sdk/AttributionSdk.h"

#include "platform/core/World.h"
#include "platform/sdk/AnalyticsRecorder.h"

namespace lr {

void AttributionSdk::Init(const std::string& devKey, AttributionReceiver* receiver) {
    _devKey = devKey;
    if (receiver) {
        // The receiver's old connections go first; otherwise a second Init with it would make one
        // raised signal call it twice.
        for (auto* callback :
             {&conversionDataSucceeded, &conversionDataFailed, &appOpenAttributed, &appOpenAttributionFailed})
            callback->Disconnect(*receiver);
        conversionDataSucceeded.Connect(*receiver, &AttributionReceiver::onConversionDataSuccess);
        conversionDataFailed.Connect(*receiver, &AttributionReceiver::onConversionDataFail);
        appOpenAttributed.Connect(*receiver, &AttributionReceiver::onAppOpenAttribution);
        appOpenAttributionFailed.Connect(*receiver, &AttributionReceiver::onAppOpenAttributionFailure);
    }
    _initialized = true;
    ++_initCount;
}

void AttributionSdk::Start() {
    // Called before Init, this leaves _started false, and a later Init does not change that: Start
    // has to be called again.
    _started = _initialized;
}

void AttributionSdk::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
    world().System<AnalyticsRecorder>().Record({"appsflyer", eventName, values});
}

void AttributionSdk::Log(const std::string& method, const std::string& text) {
    world().log().Write("AppsFlyer " + method + ": " + text);
}

} // namespace lr
