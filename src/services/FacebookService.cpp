/*
 * Brings up the app-events SDK, reports activation once it is ready and passes events on. If the
 * SDK is already initialised, only the activation is repeated; otherwise it is connected and
 * initialised first, and the activation waits for InitCallback.
 */
#include "services/FacebookService.h"

#include "platform/core/World.h"
#include "platform/sdk/AppEventsSdk.h"

namespace lr::Analytics {

void FacebookService::InitSdk() {
    AppEventsSdk& sdk = world().System<AppEventsSdk>();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The SDK outlives this object; the connection ends with it.
    sdk.onHideShow.Connect(*this, &FacebookService::OnHideShowGame);
    sdk.Init([this] { InitCallback(); });
}

void FacebookService::InitCallback() {
    AppEventsSdk& sdk = world().System<AppEventsSdk>();
    // The callback brings no result, so success is read from the SDK itself.
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
    } else {
        world().log().Write("Failed to Initialize the Facebook SDK");
    }
}

void FacebookService::OnHideShowGame(bool isGameShown) {
    world().clock().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void FacebookService::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) {
    world().log().Write("Event name: " + eventName);
    world().System<AppEventsSdk>().LogAppEvent(eventName, 0.0f, eventValues);
}

} // namespace lr::Analytics
