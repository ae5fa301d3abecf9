#pragma once

// A small level scene for the level run tests: the rider on a one-path road, the level run controller, the screens
// with three hearts in each row, the settings and vibration managers, and a boot scene with the level loader and
// the analytics front, as the game has them.

#include "level/GameController.h"
#include "level/PrefsKeys.h"
#include "level/SceneLoader.h"
#include "level/UIManager.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/World.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/sdk/HapticsSdk.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/LaneRunner.h"
#include "road/CarSpawner.h"
#include "road/ChunkGenerator.h"
#include "services/AnalyticsManager.h"
#include "settings/SettingsManager.h"
#include "settings/VibrationManager.h"

#include <memory>
#include <string>
#include <vector>

namespace lr::test {

inline constexpr float kRiderSceneSpeed = 15.0f; // the rider follower's speed as the scene sets it
inline constexpr int kHearts = 3;

inline GameObject* Panel(World& world, const std::string& name, Transform& parent, bool shown) {
    GameObject* panel = world.CreateObject(name, &parent);
    panel->SetActive(shown);
    return panel;
}

// A level scene whose level label reads `label`. With `laidPaths` 0 the road has no path at all.
inline void BuildLevel(World& world, const std::string& label, int laidPaths = 1) {
    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<TweenAnimation>()->steps = {
        {TweenAnimation::Kind::ShakePosition, glm::vec3(0.2f), 0.3f, 8}};

    // No chunk templates: the generator lays nothing itself, and the road is the one path laid here.
    GameObject* road = world.CreateObject("ChunkGenerator");
    auto* generator = road->AddComponent<ChunkGenerator>();
    for (int i = 0; i < laidPaths; ++i) {
        GameObject* chunk = world.CreateObject("Chunk" + std::to_string(i));
        chunk->transform().SetPosition(glm::vec3(0.0f, 0.0f, 200.0f * i));
        GameObject* pathObject = world.CreateObject("Path", &chunk->transform());
        generator->chunkComputers.emplace_back(
            pathObject->AddComponent<SplinePath>(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 200}}));
    }

    GameObject* riderObject = world.CreateObject("Rider");
    riderObject->SetTag("Player");
    auto* follower = riderObject->AddComponent<SplineFollower>();
    follower->followSpeed = kRiderSceneSpeed;
    follower->applyPositionX = false;
    auto* rider = riderObject->AddComponent<LaneRunner>();
    rider->follower = follower;
    rider->LeftEdgeBorder = -5.0f;
    rider->RightEdgeBorder = 5.0f;
    rider->MainCamera = cameraObject->GetComponent<Camera>();
    GameObject* body = world.CreateObject("Body", &riderObject->transform());
    body->AddComponent<Animator>(std::vector<AnimatorState>{{"Ride", 0.0f, ""}}, std::vector<AnimatorTransition>{});
    rider->characterObject = body;

    GameObject* traffic = world.CreateObject("CarSpawner");
    auto* carSpawner = traffic->AddComponent<CarSpawner>();
    carSpawner->SetEnabled(false);

    GameObject* canvas = world.CreateObject("Canvas");
    auto* screens = canvas->AddComponent<UIManager>();
    Transform& ui = canvas->transform();
    screens->startMenuUI = Panel(world, "startMenuUI", ui, true);
    screens->gameOverUI = Panel(world, "gameOverUI", ui, false);
    screens->winUI = Panel(world, "winUI", ui, false);
    screens->pauseUI = Panel(world, "pauseUI", ui, false);
    screens->ingameUI = Panel(world, "ingameUI", ui, false);
    screens->starContainer = Panel(world, "starContainer", ui, false);
    screens->settingsPanel = Panel(world, "settingsPanel", ui, false);
    screens->coinsMainText = world.CreateObject("Coins", &ui)->AddComponent<Text>("0");
    screens->gameOverCountdown =
        world.CreateObject("Countdown", &screens->gameOverUI->transform())->AddComponent<Image>();
    for (int i = 0; i < kHearts; ++i) {
        GameObject* heart = world.CreateObject("Heart" + std::to_string(i), &screens->ingameUI->transform());
        screens->heartImages.emplace_back(heart->AddComponent<Image>("heart"));
    }
    GameObject* worldHearts = world.CreateObject("WorldHearts");
    worldHearts->SetActive(false);
    screens->worldHeartsContainer = worldHearts;
    for (int i = 0; i < kHearts; ++i) {
        GameObject* heart = world.CreateObject("WorldHeart" + std::to_string(i), &worldHearts->transform());
        screens->worldHeartSprites.emplace_back(heart->AddComponent<SpriteRenderer>("heart"));
    }

    GameObject* controllerObject = world.CreateObject("GameController");
    auto* controller = controllerObject->AddComponent<GameController>();
    controller->levelCycleIDText = world.CreateObject("LevelLabel", &ui)->AddComponent<Text>(label);
    controller->currentVersion = world.CreateObject("VersionLabel", &ui)->AddComponent<Text>("Version");
    controller->carSpawner = carSpawner;
    controller->laneRunner = rider;
    controller->splineFollower = follower;

    GameObject* settings = world.CreateObject("Settings");
    settings->AddComponent<SettingsManager>();
    settings->AddComponent<VibrationManager>();
}

// The boot scene: the level loader and the analytics front, both outliving scene changes.
inline void BuildBoot(World& world) {
    world.CreateObject("SceneLoader")->AddComponent<SceneLoader>();
    GameObject* analytics = world.CreateObject("Analytics");
    analytics->AddComponent<Analytics::AppsFlyerService>();
    analytics->AddComponent<Analytics::FacebookService>();
    analytics->AddComponent<Analytics::AnalyticsManager>();
}

inline void RegisterScenes(World& world) {
    world.scenes().Register("Boot", BuildBoot);
    for (int level = 1; level <= SceneLoader::kLevelsInCycle; ++level) {
        world.scenes().Register(SceneLoader::LevelSceneName(level),
                                [level](World& w) { BuildLevel(w, std::to_string(level)); });
    }
}

// A world with the game's scenes and a log that the test reads.
class LevelWorld {
public:
    LevelWorld() {
        world.log().AddSink(log);
        RegisterScenes(world);
    }

    // Opens a level scene straight away and runs its first frame, in which the level run is prepared.
    void OpenLevel(int level) {
        world.Boot(SceneLoader::LevelSceneName(level));
        world.Frame();
    }
    // Launches as the game does: the boot scene loads the stored level; returns once the level has run its first
    // frame.
    void Launch() {
        world.Boot("Boot");
        for (int frames = 0; frames < 10 && world.activeSceneName() == "Boot"; ++frames)
            world.Frame();
        world.Frame();
    }

    GameController& controller() { return *world.Singleton<GameController>(); }
    UIManager& screens() { return *world.Singleton<UIManager>(); }
    LaneRunner& rider() { return *world.Singleton<LaneRunner>(); }
    SplineFollower& follower() { return *rider().follower; }
    Image& heart(int i) { return *screens().heartImages[i]; }
    SpriteRenderer& worldHeart(int i) { return *screens().worldHeartSprites[i]; }
    GameObject& panel(Ref<GameObject> UIManager::*field) { return *(screens().*field); }
    int pops() {
        int count = 0;
        for (const HapticsSdk::Request& request : world.System<HapticsSdk>().requests())
            count += request.kind == HapticKind::Pop ? 1 : 0;
        return count;
    }

    World world{7};
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
};

// The analytics events the log shows, in order.
inline std::vector<std::string> SentEvents(const CaptureSink& log) {
    const std::string prefix = "Event name: ";
    std::vector<std::string> events;
    for (const std::string& line : log.lines())
        if (line.rfind(prefix, 0) == 0)
            events.push_back(line.substr(prefix.size()));
    return events;
}

inline float Scale(const Behaviour& behaviour) {
    return behaviour.transform().localScale().x;
}

} // namespace lr::test
