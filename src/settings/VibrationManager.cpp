#include "settings/VibrationManager.h"

#include "platform/core/World.h"
#include "platform/sdk/HapticsSdk.h"
#include "settings/SettingsManager.h"

namespace lr {

void VibrationManager::OnSceneStart() {
    world().System<HapticsSdk>().Initialize();
}

// Read at every request, so that a switch takes effect with the next one.
bool VibrationManager::VibrationOn() {
    SettingsManager* settings = world().Singleton<SettingsManager>();
    return !settings || settings->isVibrationOn;
}

void VibrationManager::VibratePop() {
    if (VibrationOn())
        world().System<HapticsSdk>().Pop();
}

void VibrationManager::VibratePeek() {
    if (VibrationOn())
        world().System<HapticsSdk>().Peek();
}

void VibrationManager::VibrateNope() {
    if (VibrationOn())
        world().System<HapticsSdk>().Nope();
}

// Recorded like the others; the handheld vibration itself plays only on a mobile device (or a pad's rumble).
void VibrationManager::VibrateLong() {
    if (VibrationOn())
        world().System<HapticsSdk>().HandheldVibrate();
}

} // namespace lr
