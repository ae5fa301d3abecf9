/*
 * Assembles one playable level as a set of World objects, then connects them by plain pointers.
 * Data flows one way: level settings and shared tuning go into the theme, road, rider and enemy
 * builders, and what those return is copied into the fields of the components created later. The
 * order therefore matters: the screens need the rider's hearts, and the run controller needs the
 * screens' labels, the traffic spawner and the rider's runner and follower. Nothing here starts
 * the run.
 */
#include "scenes/LevelScene.h"

#include "enemy/EnemySpawner.h"
#include "level/GameController.h"
#include "platform/core/World.h"
#include "platform/media/LevelTheme.h"
#include "platform/media/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/Text.h"
#include "player/LaneRunner.h"
#include "road/CarSpawner.h"
#include "road/ChunkGenerator.h"
#include "scenes/CarTemplates.h"
#include "scenes/ChunkTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/LevelData.h"
#include "scenes/RiderBuilder.h"
#include "scenes/RoadMesh.h"
#include "scenes/SceneTuning.h"
#include "scenes/ScreenBuilder.h"
#include "services/AdMobManager.h"
#include "settings/SettingsManager.h"
#include "settings/VibrationManager.h"

namespace lr {

void LevelScene::BuildTheme(World& world, const GameTuning& tuning, const LevelSettings& level) {
    GameObject* environment = world.CreateObject("Environment");
    auto* theme = environment->AddComponent<LevelTheme>();
    // Sky and fog values come from the level, while the fog distances come from the shared tuning,
    // so they are the same whichever level is built.
    theme->sky = level.theme.sky;
    theme->fog = level.theme.fog;
    theme->fogStart = tuning.fog.start;
    theme->fogEnd = tuning.fog.end;
}

ChunkGenerator* LevelScene::BuildRoad(World& world, const LevelData& data, const LevelSettings& level) {
    // The cars are made once, before the loop, and the same list goes to each chunk template.
    std::vector<GameObject*> cars = CarTemplates::Make(world, data.tuning(), level);
    GameObject* roadObject = world.CreateObject("ChunkGenerator");
    auto* road = roadObject->AddComponent<ChunkGenerator>();
    for (const std::string& name : level.chunkKinds) {
        const ChunkKind* kind = data.chunkKind(name);
        // A kind name with no entry in the data is skipped, so chunks can be shorter than
        // chunkKinds and positions in the two lists need not match. Order is kept, and a name
        // listed twice gives two templates.
        if (kind)
            road->chunks.emplace_back(ChunkTemplates::Make(world, data.tuning(), *kind, level, cars));
    }
    return road;
}

void LevelScene::Build(World& world, const LevelData& data, int number) {
    const LevelSettings& level = data.level(number);
    BuildTheme(world, data.tuning(), level);
    ChunkGenerator* road = BuildRoad(world, data, level);
    GameObject* roadObject = &road->gameObject();

    // The rider waits at the start of the first chunk with the camera behind it, so a stretch of plain road
    // lies behind the first chunk. Its path lives on a template only, so that no live path joins the road's.
    GameObject* leadInPath = world.CreateTemplate("RoadLeadInPath");
    // The path runs from negative z up to the origin, so the strip ends at z = 0.
    auto* leadIn = leadInPath->AddComponent<SplinePath>(
        std::vector<glm::vec3>{{0.0f, 0.0f, -SceneTuning::kLeadInLength}, {0.0f, 0.0f, 0.0f}});
    RoadMesh::Place(world, roadObject->transform(), "RoadLeadIn", RoadMesh::Surface(*leadIn, level.theme));
    // The template can go only after Surface has read its path for the mesh.
    world.Destroy(leadInPath);

    RiderRig rider = RiderBuilder::Build(world, data.tuning(), level);

    GameObject* trafficObject = world.CreateObject("CarSpawner");
    auto* traffic = trafficObject->AddComponent<CarSpawner>();
    traffic->SetEnabled(false); // the level run switches it on at game start

    // Health here and in maxPlayerHealth below comes from the same tuning value, which keeps the
    // screens and the controller in agreement.
    ScreenRig screens =
        ScreenBuilder::Build(world, number, data.tuning().rider.maxHealth, rider.worldHearts, rider.worldHeartSprites);

    GameObject* controllerObject = world.CreateObject("GameController");
    auto* controller = controllerObject->AddComponent<GameController>();
    controller->levelCycleIDText = screens.levelLabel;
    controller->currentVersion = screens.versionLabel;
    controller->maxPlayerHealth = data.tuning().rider.maxHealth;
    controller->carSpawner = traffic;
    controller->laneRunner = rider.runner;
    controller->splineFollower = rider.follower;

    GameObject* enemiesObject = world.CreateObject("EnemySpawner");
    auto* enemies = enemiesObject->AddComponent<EnemySpawner>();
    // Templates are added in the order Make returns them.
    for (GameObject* enemy : EnemyTemplates::Make(world, data.tuning(), level))
        enemies->enemyPrefabs.emplace_back(enemy);
    enemies->enemiesOnLevel = level.enemies;
    enemies->shouldEnemySpawnBombs = level.bombs;

    world.CreateObject("AdMobManager")->AddComponent<AdMobManager>();

    GameObject* settings = world.CreateObject("Settings");
    settings->AddComponent<SettingsManager>();
    settings->AddComponent<VibrationManager>();
}

} // namespace lr
