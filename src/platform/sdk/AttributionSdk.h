#pragma once

#include "platform/core/FrameSystem.h"

#include <functional>
#include <map>
#include <string>

namespace lr {

// Receives the attribution service's conversion-data callbacks.
class AttributionReceiver {
public:
    virtual ~AttributionReceiver() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// Stand-in for the attribution analytics SDK: it keeps the dev key to itself, and delivers events to the
// analytics recorder once started.
class AttributionSdk : public FrameSystem {
public:
    using FrameSystem::FrameSystem;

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
    AttributionReceiver* _receiver = nullptr;
    bool _initialized = false;
    bool _started = false;
    int _initCount = 0;
};

} // namespace lr
