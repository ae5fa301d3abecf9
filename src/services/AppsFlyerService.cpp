/*
 * Passes configuration and events on to the world's AttributionSdk and writes what it reports back
 * to that SDK's log. SetConfig has to run before InitSdk, which hands over the key stored by then
 * and registers this object as the receiver of the four callbacks.
 */
#include "services/AppsFlyerService.h"

#include "platform/core/World.h"

namespace lr::Analytics {

void AppsFlyerService::SetConfig(const std::string& newDevKey, const std::string& IOS_AppID,
                                 const std::string& Android_AppID) {
    devKey = newDevKey;
    AppID = SetAppIDByPlatfrom(IOS_AppID, Android_AppID);
}

// The first identifier is left unnamed because it is not read; the log line shows which one was
// taken.
std::string AppsFlyerService::SetAppIDByPlatfrom(const std::string&, const std::string& Android) {
    world().log().Write("AF_AppID: " + Android);
    return Android;
}

void AppsFlyerService::InitSdk() {
    AttributionSdk& sdk = world().System<AttributionSdk>();
    sdk.Init(devKey, this);
    sdk.Start();
}

void AppsFlyerService::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) {
    // Only the name is logged here; the values go to the SDK alone.
    world().log().Write("Event name: " + eventName);
    world().System<AttributionSdk>().SendEvent(eventName, eventValues);
}

void AppsFlyerService::onConversionDataSuccess(const std::string& conversionData) {
    world().System<AttributionSdk>().Log("onConversionDataSuccess", conversionData);
}

void AppsFlyerService::onConversionDataFail(const std::string& error) {
    world().System<AttributionSdk>().Log("onConversionDataFail", error);
}

void AppsFlyerService::onAppOpenAttribution(const std::string& attributionData) {
    world().System<AttributionSdk>().Log("onAppOpenAttribution", attributionData);
}

void AppsFlyerService::onAppOpenAttributionFailure(const std::string& error) {
    world().System<AttributionSdk>().Log("onAppOpenAttributionFailure", error);
}

} // namespace lr::Analytics
