#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "services/AppsFlyerService.h"
#include "services/FacebookService.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lr::Analytics {

// The game's one analytics front. It lives on an object that outlives scene changes and sends every event to both
// services, the attribution service first.
class AnalyticsManager : public Behaviour {
public:
    // The front registered in `world`, or null before one has started there (sends are then skipped by the
    // callers). Each world has its own.
    static AnalyticsManager* Instance(World& world);

    std::string AF_devKey; // a secret: set from the settings, never logged
    std::string AF_IOSAppID;
    std::string AF_AndroidAppID;
    Ref<AppsFlyerService> appsFlyerService;
    Ref<FacebookService> facebookService;

    void SendLevelStart() { SendLevelEvent("_start"); }
    void SendLevelFinish() { SendLevelEvent("_finish"); }
    void SendLevelRestart() { SendLevelEvent("_restart"); }
    void SendAdCoinsViewed();
    void SendAdReviveViewed();
    void SendShopButtonClicked();
    void SendMediaClicked() {}

protected:
    void OnSceneStart() override;

private:
    void InitializeManager();
    void SendLevelEvent(const std::string& suffix);
    // The level number shown by the level run controller's label, or nothing (logged) when it is not a number.
    std::optional<int64_t> LevelNumber();

    // Whether this is its world's registered front. A copy starts unregistered.
    struct Registration {
        Registration() = default;
        Registration(const Registration&) {}
        Registration& operator=(const Registration&) = delete;
        bool registered = false;
    };
    Registration _registration;
};

} // namespace lr::Analytics
