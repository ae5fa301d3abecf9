#pragma once

// The game's own level scenes, built by the game's builders, on a plain road: every chunk a flat, straight run of
// kChunkLength units with no traffic, so that a distance along the road is a difference in z and nothing but the
// enemy gets in the rider's way.

#include "enemy/Bomb.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyDamageCollider.h"
#include "enemy/EnemySpawner.h"
#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/core/CaptureSink.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/World.h"
#include "platform/sdk/HapticsSdk.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "player/LaneRunner.h"
#include "road/ChunkGenerator.h"
#include "scenes/LevelData.h"
#include "scenes/SceneCatalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace lr::test {

inline constexpr float kChunkLength = 200.0f;

// The game's level file with a plain road, after `edit` has changed what a test needs.
inline std::shared_ptr<const LevelData> PlainRoadLevels(const std::function<void(nlohmann::json&)>& edit = {}) {
    std::ifstream file(std::filesystem::path(LR_TEST_SOURCE_DIR) / "assets" / "levels.json");
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json levels = nlohmann::json::parse(text.str());
    levels["chunkKinds"] = {{"plain", {{"length", kChunkLength}, {"hills", 0}, {"hillHeight", 0}}}};
    for (nlohmann::json& level : levels["levels"]) {
        level["chunkKinds"] = {"plain"};
        level["minCarsOnSpline"] = 0;
        level["maxCarsOnSpline"] = 0;
    }
    if (edit)
        edit(levels);
    std::string error;
    std::optional<LevelData> data = LevelData::Parse(levels.dump(), "levels.json", &error);
    EXPECT_TRUE(data) << error;
    return std::make_shared<const LevelData>(data ? std::move(*data) : LevelData{});
}

// A level scene on the plain road, its log, scripted input and the haptics it asked for.
class EnemyWorld {
public:
    explicit EnemyWorld(const std::string& scene = "Level1", const std::function<void(nlohmann::json&)>& edit = {},
                        uint64_t seed = 7)
        : world(seed) {
        world.log().AddSink(log);
        world.SetInputSource(input);
        RegisterScenes(world.scenes(), PlainRoadLevels(edit));
        EXPECT_TRUE(world.Boot(scene));
        world.System<HapticsSdk>().isMobilePlatform = true; // so the long vibration is heard too
        world.Frame();
    }

    GameController& controller() { return *world.Singleton<GameController>(); }
    UIManager& screens() { return *world.Singleton<UIManager>(); }
    LaneRunner& rider() { return *world.Singleton<LaneRunner>(); }
    ChunkGenerator& road() { return *world.Singleton<ChunkGenerator>(); }
    EnemySpawner& spawner() { return *world.Singleton<EnemySpawner>(); }
    // The live enemy, or null.
    Enemy* enemy() {
        GameObject* root = spawner().currentEnemy.get();
        return root ? root->GetComponentInChildren<Enemy>(true) : nullptr;
    }
    SplineFollower& enemyFollower() { return *enemy()->gameObject().GetComponent<SplineFollower>(); }
    // Every enemy template of the level, for setting designer values before a spawn.
    void ForEachTemplate(const std::function<void(Enemy&)>& change) {
        for (const Ref<GameObject>& prefab : spawner().enemyPrefabs)
            change(*prefab->GetComponentInChildren<Enemy>(true));
    }
    // Keeps only the first template, so that every spawn copies it.
    void OneTemplate() { spawner().enemyPrefabs.resize(1); }

    // Starts the run and runs the frame in which the enemy takes its start step.
    void Start() {
        controller().StartGame();
        world.Frame();
    }
    void RunSeconds(double realSeconds) { world.Advance(realSeconds); }
    // Runs frames until `done` holds, at most `maxFrames`; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            world.Frame();
        }
        return done();
    }

    int Haptics(HapticKind kind) {
        int count = 0;
        for (const HapticsSdk::Request& request : world.System<HapticsSdk>().requests())
            count += request.kind == kind ? 1 : 0;
        return count;
    }

    World world;
    std::shared_ptr<CaptureSink> log = std::make_shared<CaptureSink>();
    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
};

} // namespace lr::test
