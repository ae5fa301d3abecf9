#pragma once

// A level scene of the game on a plain road: every chunk a flat, straight run of kChunkLength units with no
// traffic, so that a distance along the road is a difference in z and nothing but the enemy gets in the rider's
// way. Built by the game's own builders; tests change designer values only.

#include "enemy/Bomb.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyDamageCollider.h"
#include "enemy/EnemySpawner.h"
#include "support/LevelFixture.h"

#include <functional>
#include <string>

namespace lr::test {

inline constexpr float kChunkLength = 200.0f;

inline LevelOptions PlainRoad(const std::function<void(nlohmann::json&)>& edit) {
    LevelOptions options = LevelOptions::WithoutTraffic();
    options.levels = [edit](nlohmann::json& file) {
        file["chunkKinds"] = {{"plain", {{"length", kChunkLength}, {"hills", 0}, {"hillHeight", 0}}}};
        for (nlohmann::json& level : file["levels"])
            level["chunkKinds"] = {"plain"};
        if (edit)
            edit(file);
    };
    return options;
}

// Level `level` on the plain road, opened and prepared.
class EnemyWorld : public LevelFixture {
public:
    explicit EnemyWorld(int level = 1, const std::function<void(nlohmann::json&)>& edit = {})
        : LevelFixture(PlainRoad(edit)) {
        OpenLevel(level);
    }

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
};

} // namespace lr::test
