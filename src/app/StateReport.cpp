/*
 * Takes a snapshot of the running game as one JSON object and writes it to a file. DescribeState
 * looks up the scene's managers once and passes them to the small functions above it, each of
 * which reports one subject. A scene need not have any given manager, so lookups are tested before
 * use. The top-level keys are the same in every scene: a missing subject reads null, while a list
 * with nothing in it is usually an empty array. Readers of the file can therefore tell "not here"
 * from "none now".
 */
#include "app/StateReport.h"

#include "autoplay/AutoplayBot.h"
#include "enemy/Bomb.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySpawner.h"
#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/World.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/InterfaceManager.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/ObjectPool.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/Camera.h"
#include "platform/media/CameraState.h"
#include "platform/media/LevelTheme.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "player/Coin.h"
#include "player/Heal.h"
#include "player/LaneRunner.h"
#include "road/BlocksBuilder.h"
#include "road/CarCollision.h"
#include "road/ChunkGenerator.h"
#include "road/RoadBlock.h"
#include "road/SpawnedCar.h"
#include "runner/Parallax.h"
#include "services/AdMobManager.h"
#include "settings/SettingsManager.h"

namespace lr {

namespace {

using nlohmann::json;

// The JSON library turns a list of pairs that start with a string into an object. It writes a
// coordinate that is not finite as null.
json Vector(glm::vec3 v) {
    return {{"x", v.x}, {"y", v.y}, {"z", v.z}};
}

// Null means the label itself is missing; a label with no words gives an empty string.
json TextOf(const Ref<Text>& label) {
    return label ? json(label->text) : json(nullptr);
}

json DescribeRider(World& world, GameController* controller) {
    // The controller's own rider comes first; the search through the world is for scenes without a
    // controller, or with one whose rider is not set.
    LaneRunner* rider =
        controller && controller->laneRunner ? controller->laneRunner.get() : world.FindFirst<LaneRunner>(true);
    if (!rider)
        return nullptr;
    glm::vec3 position = rider->transform().position();
    json state = Vector(position);
    // A rider without a follower still has its position reported, with null for speed and percent.
    SplineFollower* follower = rider->follower.get();
    state["followSpeed"] = follower ? json(follower->followSpeed) : json(nullptr);
    state["percent"] = follower ? json(follower->percent()) : json(nullptr);
    state["enabled"] = rider->enabled();
    state["tempImmortal"] = rider->tempImmortal;
    state["isStunned"] = rider->isStunned;
    state["isScreenTouched"] = rider->isScreenTouched();
    return state;
}

// Each car where it is seen: its body's world x and z (its root rides the path itself).
json DescribeTraffic(World& world) {
    // Made an array from the start, because a default json value is null and would stay so with no
    // cars on the road.
    json cars = json::array();
    for (SpawnedCar* car : world.FindAll<SpawnedCar>(true)) {
        const GameObject* body = car->GameModel.get();
        // A car without a model object falls back to its root's position, and below it then counts
        // as not knocked out.
        const glm::vec3 position = (body ? body->transform() : car->transform()).position();
        const SplineFollower* follower = car->gameObject().GetComponent<SplineFollower>();
        // Only an explicit Backward counts, so a car without a follower reads "forward".
        const bool backward = follower && follower->direction == SplineFollower::Direction::Backward;
        const CarCollision* collision = body ? body->GetComponent<CarCollision>() : nullptr;
        cars.push_back({{"x", position.x},
                        {"z", position.z},
                        {"direction", backward ? "backward" : "forward"},
                        {"knockedOut", collision && collision->knockedOut()}});
    }
    return cars;
}

// Each pickup still in play: not rolled away and not yet taken (a taken coin keeps its object for a moment,
// with its trigger off; a taken heal is switched off at once).
json DescribePickups(World& world) {
    json pickups = json::array();
    // Takes the common base class, so that coins and heals share one layout and differ only in
    // `kind`.
    auto add = [&](const char* kind, const Behaviour& pickup) {
        const glm::vec3 position = pickup.transform().position();
        pickups.push_back({{"kind", kind}, {"x", position.x}, {"z", position.z}});
    };
    for (Coin* coin : world.FindAll<Coin>()) {
        const Collider* trigger = coin->gameObject().GetComponent<Collider>();
        // A coin with no collider at all is left out too.
        if (trigger && trigger->enabled())
            add("coin", *coin);
    }
    // No trigger test here: a taken heal is switched off, and this search does not pass the `true`
    // that most others here do.
    for (Heal* heal : world.FindAll<Heal>())
        add("heal", *heal);
    return pickups;
}

json DescribeEffects(GameController* controller) {
    // Uses only the controller's rider and does not search the world, so "effects" can be null
    // while "rider" is not.
    const LaneRunner* rider = controller ? controller->laneRunner.get() : nullptr;
    if (!rider)
        return nullptr;
    // An effect that is not set reads false, the same as one that is hidden.
    auto shown = [](const Ref<GameObject>& effect) { return effect && effect->activeInHierarchy(); };
    return {{"dust", shown(rider->dustParticles)}, {"lightning", shown(rider->lightningParticles)}};
}

json DescribeEnemy(const EnemySpawner& spawner) {
    const GameObject* root = spawner.currentEnemy.get();
    // The component may sit on a child of the spawned object. The name below is taken from the
    // root, but the position from the object that carries the Enemy.
    const Enemy* enemy = root ? root->GetComponentInChildren<Enemy>(true) : nullptr;
    if (!enemy)
        return nullptr;
    json state = Vector(enemy->transform().position());
    state["name"] = root->name();
    const SplineFollower* follower = enemy->follower.get();
    state["percent"] = follower ? json(follower->percent()) : json(nullptr);
    state["followSpeed"] = follower ? json(follower->followSpeed) : json(nullptr);
    state["currentOffset"] = enemy->currentOffset;
    state["isBoosting"] = enemy->isBoosting;
    state["inTarget"] = enemy->inTarget;
    state["spawnBombs"] = enemy->spawnBombs;
    state["enemyDying"] = enemy->enemyDying;
    state["timeBombSpawn"] = enemy->timeBombSpawn;
    const SpriteRenderer* marker = enemy->targetImage.get();
    // Only the bomb sprite is recognised; any other sprite on the marker reads "target".
    state["marker"] = marker ? json(marker->sprite == enemy->bomb ? "bomb" : "target") : json(nullptr);
    // An exact comparison with the green constant; every other colour, a partly blended one
    // included, reads "white".
    state["markerColor"] = marker ? json(marker->color == Enemy::kMarkerGreen ? "green" : "white") : json(nullptr);
    return state;
}

json DescribeBombs(World& world) {
    json bombs = json::array();
    // Bombs that have exploded are listed as long as the search finds them, so readers should look
    // at `exploded` and not only count entries.
    for (Bomb* bomb : world.FindAll<Bomb>(true)) {
        json state = Vector(bomb->transform().position());
        state["exploded"] = bomb->exploded();
        bombs.push_back(state);
    }
    return bombs;
}

json DescribeAutoplay(const AutoplayBot& bot) {
    // Stays an empty array until a level is won; "autoplay" itself is null only when no bot was
    // passed in.
    json won = json::array();
    for (const AutoplayBot::LevelWin& win : bot.levelsWon()) {
        won.push_back({{"level", win.level},
                       {"gameSeconds", win.gameSeconds},
                       {"heartsLost", win.heartsLost},
                       {"revives", win.revives},
                       {"coins", win.coins}});
    }
    return {{"levelsWon", won}};
}

// How far the player sees: where the fog is full, and how much laid road lies ahead of the camera.
json DescribeView(World& world, const ChunkGenerator* road) {
    const LevelTheme* theme = world.FindFirst<LevelTheme>(true);
    const Camera* camera = Camera::Main(world);
    // The two values are independent: a missing theme leaves `roadAhead` intact. The latter needs
    // both a road and a main camera, as it is measured from the camera's position.
    return {{"fogEnd", theme ? json(theme->fogEnd) : json(nullptr)},
            {"roadAhead", road && camera ? json(road->RoadAhead(camera->transform().position())) : json(nullptr)}};
}

// Where each of the level's ads is; every one reads "none" until the scene has asked for them.
json DescribeAds(const AdMobManager& ads) {
    // An ad object that does not exist is reported with the same word as one whose status is None.
    auto status = [](const Ad* ad) { return AdStatusName(ad ? ad->status() : AdStatus::None); };
    return {{"reviveAd", status(ads.rewardReviveAd.get())},
            {"coinsAd", status(ads.rewardCoinsAd.get())},
            {"interstitialAd", status(ads.interstitialAd.get())},
            {"banner", status(ads.bannerView.get())}};
}

json DescribeScreens(UIManager* screens) {
    json shown = json::array();
    // Without a UIManager this is an empty array and not null, so "screens" can be read as a list
    // in every scene.
    if (!screens)
        return shown;
    // Pairs each reported name with a pointer to the UIManager field it stands for, so that one
    // loop tests them all. A new panel needs just a row here, and names come out in this order.
    const std::pair<const char*, Ref<GameObject> UIManager::*> panels[] = {
        {"startMenuUI", &UIManager::startMenuUI},
        {"gameOverUI", &UIManager::gameOverUI},
        {"winUI", &UIManager::winUI},
        {"pauseUI", &UIManager::pauseUI},
        {"ingameUI", &UIManager::ingameUI},
        {"starContainer", &UIManager::starContainer},
        {"settingsPanel", &UIManager::settingsPanel},
    };
    for (const auto& [name, field] : panels) {
        const Ref<GameObject>& panel = screens->*field;
        if (panel && panel->activeInHierarchy())
            shown.push_back(name);
    }
    return shown;
}

// The runner round of a scene with a level manager: the round's status and countdown, the level's speed and
// distance, the score and lives, and the scenery in play.
json DescribeRunner(World& world) {
    // The level manager decides whether there is a runner round at all; the game and interface
    // managers are optional, and without them only their own fields are null.
    const LevelManager* level = world.FindFirst<LevelManager>(true);
    if (!level)
        return nullptr;
    const GameManager* game = world.FindFirst<GameManager>(true);
    const InterfaceManager* screen = world.FindFirst<InterfaceManager>(true);
    // Empty both when there is no interface manager and when no countdown is shown, so null does
    // not tell the two apart.
    std::optional<std::string> countdown = screen ? screen->countdownShown() : std::nullopt;
    int pooledActive = 0;
    // A total over all the pools, 0 when the scene has none.
    for (const ObjectPool* pool : world.FindAll<ObjectPool>(true))
        pooledActive += pool->activeCount();
    return {
        {"status", game ? json(std::string(StatusName(game->status()))) : json(nullptr)},
        {"countdown", countdown ? json(*countdown) : json(nullptr)},
        {"speed", level->Speed},
        {"distanceTraveled", level->DistanceTraveled},
        {"runningTime", level->RunningTime},
        {"points", game ? json(game->points()) : json(nullptr)},
        {"lives", game ? json(game->currentLives()) : json(nullptr)},
        {"parallaxLayers", world.FindAll<Runner::Parallax>(true).size()},
        {"pooledActive", pooledActive},
    };
}

// The three-block road of a scene with a BlocksBuilder.
json DescribeTreadmill(World& world) {
    const BlocksBuilder* builder = world.FindFirst<BlocksBuilder>(true);
    if (!builder)
        return nullptr;
    size_t blocks = 0;
    // A block waiting to be destroyed can still be found, so it is skipped: four found with one of
    // them pending count as 3.
    for (const RoadBlock* block : world.FindAll<RoadBlock>(true))
        blocks += block->gameObject().destroyPending() ? 0 : 1;
    return {{"blocks", blocks}, {"shifts", builder->shifts()}};
}

} // namespace

// `bot` may be null. The sections are built one after another from the same world, so call this
// when the world is not being changed by another thread.
nlohmann::json DescribeState(World& world, const AutoplayBot* bot) {
    const GameClock& clock = world.clock();
    // The library keeps object keys sorted, so the order of the assignments below does not show in
    // the file.
    nlohmann::json state;
    state["scene"] = world.activeSceneName();
    state["frame"] = clock.frame() + 1; // frames run
    state["gameTime"] = clock.time();
    state["realTime"] = clock.realTime();
    state["timeScale"] = clock.timeScale();
    // An explicit object, so that an empty store is written as {} and not as null.
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : world.store().values())
        store[key] = value;
    state["store"] = store;

    // Reached as the game reaches them; in the boot scene there are none, and their fields read null.
    GameController* controller = world.FindFirst<GameController>(true);
    UIManager* screens = world.FindFirst<UIManager>(true);
    ChunkGenerator* road = world.FindFirst<ChunkGenerator>(true);
    SettingsManager* settings = world.FindFirst<SettingsManager>(true);
    EnemySpawner* enemies = world.FindFirst<EnemySpawner>(true);
    AdMobManager* ads = world.FindFirst<AdMobManager>(true);

    state["rider"] = DescribeRider(world, controller);
    state["health"] = controller ? json(controller->currentPlayerHealth) : json(nullptr);
    state["coinsCollected"] = controller ? json(controller->coinsCollected) : json(nullptr);
    state["coinsTotalCollected"] = controller ? json(controller->coinsTotalCollected) : json(nullptr);
    state["isGameStarted"] = controller ? json(controller->isGameStarted) : json(nullptr);
    state["chunks"] = road ? json(road->chunkComputers.size()) : json(nullptr);
    // The road decides between null and a list: with a road and no cars this is an empty array,
    // and `cars` is then 0.
    state["traffic"] = road ? DescribeTraffic(world) : json(nullptr);
    // Counts the array stored just above, so it must come after it; this also keeps the count and
    // the list in agreement.
    state["cars"] = road ? json(state["traffic"].size()) : json(nullptr);
    // Null in two cases: no spawner in the scene, or a spawner without a current enemy.
    // `enemiesOnLevel` tells them apart, being null only in the first.
    state["enemy"] = enemies ? DescribeEnemy(*enemies) : json(nullptr);
    state["enemiesOnLevel"] = enemies ? json(enemies->enemiesOnLevel) : json(nullptr);
    state["bombs"] = enemies ? DescribeBombs(world) : json(nullptr);
    state["pickups"] = road ? DescribePickups(world) : json(nullptr);
    state["effects"] = DescribeEffects(controller);
    // Each label is null if its manager is missing or if the manager has no such label set.
    state["labels"] = {
        {"coinsMainText", screens ? TextOf(screens->coinsMainText) : json(nullptr)},
        {"levelCycleIDText", controller ? TextOf(controller->levelCycleIDText) : json(nullptr)},
        {"currentVersion", controller ? TextOf(controller->currentVersion) : json(nullptr)},
        {"coinsCollectedWin", screens ? TextOf(screens->coinsCollectedWin) : json(nullptr)},
        {"coinsTotalWin", screens ? TextOf(screens->coinsTotalWin) : json(nullptr)},
    };
    // Looked up apart from the settings manager, so the volume is a number even when both switches
    // read null.
    const AudioSystem* audio = world.FindSystem<AudioSystem>();
    state["settings"] = {
        {"isSoundOn", settings ? json(settings->isSoundOn) : json(nullptr)},
        {"isVibrationOn", settings ? json(settings->isVibrationOn) : json(nullptr)},
        {"masterVolume", audio ? audio->masterVolume() : 1.0f}, // a world that never sounded is at full volume
    };
    state["ads"] = ads ? DescribeAds(*ads) : json(nullptr);
    state["screens"] = DescribeScreens(screens);
    if (std::optional<CameraState> camera = DescribeMainCamera(world)) {
        // Vector makes the object with the position; the two lines after it add to that same
        // object.
        state["camera"] = Vector(camera->position);
        state["camera"]["fieldOfView"] = camera->fieldOfView;
        state["camera"]["pitch"] = camera->pitch;
    } else {
        state["camera"] = nullptr;
    }
    state["view"] = DescribeView(world, road);
    // Starts as an array so that a world without a UI system gives an empty list.
    nlohmann::json buttons = nlohmann::json::array();
    if (const UISystem* ui = world.FindSystem<UISystem>()) {
        for (const std::string& name : ui->PressableButtonNames())
            buttons.push_back(name);
    }
    state["buttons"] = buttons;
    state["runner"] = DescribeRunner(world);
    state["treadmill"] = DescribeTreadmill(world);
    state["autoplay"] = bot ? DescribeAutoplay(*bot) : json(nullptr);
    return state;
}

// Returns what AtomicFile::Replace returns. The text is complete before Replace is called, and
// dump throws if a string is not valid UTF-8, so in that case the file is not touched. An indent
// of 2 and the final newline make the file easy to read and compare.
std::string WriteState(World& world, const std::filesystem::path& file, const AutoplayBot* bot) {
    return AtomicFile::Replace(file, DescribeState(world, bot).dump(2) + "\n");
}

} // namespace lr
