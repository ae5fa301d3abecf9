/*
 * Tests that picking a coin or a speed bonus has its effect on the running game. PickupScene sets
 * up a level with one playable character; a test must call Build() first, then Make() a pick-up
 * and Pick() it.
 */
#include "runner/Coin.h"
#include "runner/SpeedBonus.h"

#include "platform/framework/RoundScene.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace lr::test {
namespace {

// The two pick-ups of the runner module, picked by a playable character through the trigger callback.
struct PickupScene : RoundScene {
    Collider* hero = nullptr;

    void Build() {
        RoundScene::Build([this](LevelManager& level) {
            level.InitialSpeed = 10.0f;
            level.SpeedAcceleration = 0.0f;
            GameObject* object = world.CreateObject("Hero");
            hero = object->AddComponent<BoxCollider>();
            object->AddComponent<PlayableCharacter>();
        });
        // Starts the scene, so that the pick-ups are made in a level that is already running.
        world.Frame();
    }
    template <class Pickup> Pickup* Make(const char* name) {
        GameObject* object = world.CreateObject(name);
        object->AddComponent<BoxCollider>()->isTrigger = true;
        return object->AddComponent<Pickup>();
    }
    // The callback is sent directly, so the pick-up and the hero need not overlap.
    void Pick(Pickable& pickup) { world.SendTriggerEnter(pickup.gameObject(), *hero); }
};

TEST(PickupsTest, ACoinAddsItsPointsToTheGame) {
    PickupScene scene;
    scene.Build();
    auto* coin = scene.Make<Runner::Coin>("Coin");
    coin->PointsToAdd = 25;
    const float before = scene.game->points();
    scene.Pick(*coin);
    EXPECT_FLOAT_EQ(scene.game->points(), before + 25.0f);
    EXPECT_FALSE(coin->gameObject().activeSelf());
}

TEST(PickupsTest, ASpeedBonusRunsTheLevelFasterForItsDuration) {
    PickupScene scene;
    scene.Build();
    auto* bonus = scene.Make<Runner::SpeedBonus>("Bonus");
    scene.Pick(*bonus);
    EXPECT_FLOAT_EQ(scene.level->Speed, 20.0f) << "twice the speed by default";
    // The bonus lasts five seconds, or 300 frames: it still holds after 298 and is over after 301.
    scene.world.RunFrames(5 * 60 - 2);
    EXPECT_FLOAT_EQ(scene.level->Speed, 20.0f);
    scene.world.RunFrames(3);
    EXPECT_FLOAT_EQ(scene.level->Speed, 10.0f);
}

} // namespace
} // namespace lr::test
