#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Service.h"
#include "platform/core/Signal.h"

#include <map>
#include <string>

namespace lr {

// A component that takes the attribution service's conversion-data callbacks.
class AttributionReceiver : public Behaviour {
public:
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// Stand-in for the attribution analytics SDK: it keeps the dev key to itself, and delivers events to the
// analytics recorder once started.
//
// Its four conversion-data callbacks are signals. Init connects a receiver to all four; the connections end with
// the receiver, so a receiver that is gone is never called. Each receiver that initialises the SDK hears them
// until it goes (initialising again with the same receiver does not connect it twice). The service raises them;
// tests and the app raise them to play the service's part.
class AttributionSdk : public Service {
public:
    using Service::Service;

    Signal<const std::string&> conversionDataSucceeded{"conversion-data"};
    Signal<const std::string&> conversionDataFailed{"conversion-data failure"};
    Signal<const std::string&> appOpenAttributed{"app-open attribution"};
    Signal<const std::string&> appOpenAttributionFailed{"app-open attribution failure"};

    // `receiver` may be null: the callbacks then reach only the receivers connected before.
    void Init(const std::string& devKey, AttributionReceiver* receiver);
    void Start();
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
    // The SDK's own log routine.
    void Log(const std::string& method, const std::string& text);

    bool initialized() const { return _initialized; }
    bool started() const { return _started; }
    int initCount() const { return _initCount; }
    bool hasDevKey() const { return !_devKey.empty(); }

private:
    std::string _devKey; // a secret: never logged
    bool _initialized = false;
    bool _started = false;
    int _initCount = 0;
};

} // namespace lr
