/*
 * Creates three parentless objects for level loading, analytics and music, and fills in the fields
 * their components work from. The dev key is read from the environment each time the scene is
 * built.
 */
#include "scenes/BootScene.h"

#include "level/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "scenes/SoundBank.h"
#include "services/AnalyticsManager.h"
#include "services/AppsFlyerService.h"
#include "services/FacebookService.h"
#include "settings/MusicManager.h"

#include <cstdlib>

namespace lr {

void BootScene::Build(World& world) {
    world.CreateObject("SceneLoader")->AddComponent<SceneLoader>();

    GameObject* analytics = world.CreateObject("Analytics");
    analytics->AddComponent<Analytics::AppsFlyerService>();
    analytics->AddComponent<Analytics::FacebookService>();
    auto* front = analytics->AddComponent<Analytics::AnalyticsManager>();
    // getenv returns null when the variable is not set; the key is then left empty and the scene
    // is still built.
    const char* devKey = std::getenv(kDevKeyVariable);
    front->AF_devKey = devKey ? devKey : "";
    front->AF_IOSAppID = kIosAppId;
    front->AF_AndroidAppID = kAndroidAppId;

    GameObject* music = world.CreateObject("Music");
    auto* player = music->AddComponent<AudioSource>();
    player->loop = true;
    player->volume = 0.6f;
    auto* manager = music->AddComponent<MusicManager>();
    // The manager is given the source on its own object, which is why the source is added first.
    manager->musicPlayer = player;
    manager->mainTheme = SoundBank::MainTheme();
}

} // namespace lr
