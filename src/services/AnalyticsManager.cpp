/*
 * Turns moments of the game into named events for two services that sit as components on the same
 * object. The first copy to start in a world registers itself, and a later one has its object
 * destroyed. Starting must come before a send, because it fills the two service references that
 * the sends use unchecked. Level events take their number from the on-screen label, while the ad
 * and shop events have fixed names.
 */
#include "services/AnalyticsManager.h"

#include "level/GameController.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "services/AFInAppEvents.h"
#include "services/FBInAppEvents.h"

namespace lr::Analytics {

// Looked for at each send, which is rare: the front is found among the world's objects, active or not.
AnalyticsManager* AnalyticsManager::Instance(World& world) {
    for (AnalyticsManager* front : world.FindAll<AnalyticsManager>(true)) {
        // A destroyed front no longer counts, so the next copy to start can register in its place.
        if (front->_registration.registered && !front->destroyed())
            return front;
    }
    return nullptr;
}

void AnalyticsManager::OnSceneStart() {
    AnalyticsManager* registered = Instance(world());
    if (!registered) {
        _registration.registered = true;
    } else if (registered != this) {
        world().Destroy(&gameObject()); // at the end of the frame: the steps below still run for this copy
    }
    InitializeManager();
    world().KeepAcrossScenes(gameObject());
}

void AnalyticsManager::InitializeManager() {
    appsFlyerService = gameObject().GetComponent<AppsFlyerService>();
    facebookService = gameObject().GetComponent<FacebookService>();
    // The key has to be stored first, because InitSdk passes on whatever devKey holds at that
    // moment.
    appsFlyerService->SetConfig(AF_devKey, AF_IOSAppID, AF_AndroidAppID);
    appsFlyerService->InitSdk();
    facebookService->InitSdk();
}

std::optional<int64_t> AnalyticsManager::LevelNumber() {
    GameController* controller = world().Singleton<GameController>();
    // Past this test the label can be read without a check, as the message below does.
    if (!controller || !controller->levelCycleIDText) {
        world().log().Write("Analytics: no level label to read the level number from");
        return std::nullopt;
    }
    std::optional<int64_t> number = controller->LevelNumber();
    if (!number) {
        world().log().Write("Analytics: the level label \"" + controller->levelCycleIDText->text +
                            "\" is not a level number");
    }
    return number;
}

// With 12 on the label and the suffix "_start", the services get af_level_12_start and
// fb_level_12_start; without a number nothing is sent.
void AnalyticsManager::SendLevelEvent(const std::string& suffix) {
    // The label is read again for each service, just before each send.
    if (std::optional<int64_t> level = LevelNumber()) {
        appsFlyerService->SendEvent("af_level_" + std::to_string(*level) + suffix, {});
    }
    if (std::optional<int64_t> level = LevelNumber()) {
        facebookService->SendEvent("fb_level_" + std::to_string(*level) + suffix, {});
    }
}

void AnalyticsManager::SendAdCoinsViewed() {
    appsFlyerService->SendEvent(AFInAppEvents::AD_COINS_VIEWED, {});
    facebookService->SendEvent(FBInAppEvents::AdCoinsViewed, {});
}

void AnalyticsManager::SendAdReviveViewed() {
    appsFlyerService->SendEvent(AFInAppEvents::AD_REVIVE_VIEWED, {});
    facebookService->SendEvent(FBInAppEvents::AdReviveViewed, {});
}

void AnalyticsManager::SendShopButtonClicked() {
    appsFlyerService->SendEvent(AFInAppEvents::SHOP_BUTTON_CLICKED, {});
    facebookService->SendEvent(FBInAppEvents::ShopButtonClicked, {});
}

} // namespace lr::Analytics
