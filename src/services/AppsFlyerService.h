#pragma once

#include "platform/sdk/AttributionSdk.h"

#include <map>
#include <string>

namespace lr::Analytics {

// Sends the game's events to the attribution service and takes its conversion-data callbacks.
class AppsFlyerService : public AttributionReceiver {
public:
    std::string devKey; // a secret: never logged
    std::string AppID;

    void SetConfig(const std::string& devKey, const std::string& IOS_AppID, const std::string& Android_AppID);
    // This is the Android build: it always takes the Android identifier.
    std::string SetAppIDByPlatfrom(const std::string& IOS, const std::string& Android);
    void InitSdk();
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues);

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;
};

} // namespace lr::Analytics
