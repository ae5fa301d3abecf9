#pragma once

namespace lr {

class World;

// Builds the boot scene "Boot": the level loader, the analytics front with its two services and the music
// player. All three outlive the scene; the loader then opens the stored level.
class BootScene {
public:
    // The environment variable that holds the attribution service's dev key (a secret: never logged or stored).
    static constexpr const char* kDevKeyVariable = "LANERIDER_AF_DEV_KEY";
    static constexpr const char* kAndroidAppId = "com.lanerider.game";
    static constexpr const char* kIosAppId = "id0000000000"; // not yet listed in the App Store

    static void Build(World& world);
};

} // namespace lr
