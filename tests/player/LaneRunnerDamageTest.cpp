#include "player/LaneRunner.h"

#include "platform/media/Animator.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

namespace lr {
namespace {

// Level 1 as the game builds it, without traffic, its first frame run: the rider waits at the start.
struct RiderLevel : test::LevelFixture {
    RiderLevel() : LevelFixture(test::LevelOptions::WithoutTraffic()) { OpenLevel(1); }

    GameObject& sphere() { return *rider().ImmortalSphere; }
    GameObject& body() { return *rider().characterObject; }
    MeshRenderer& bodyMesh() { return *body().GetComponentInChildren<MeshRenderer>(true); }
    MeshRenderer& bikeMesh() { return *rider().Bike->GetComponentInChildren<MeshRenderer>(); }
    SpriteRenderer& shadow() { return *world.FindObject("Shadow")->GetComponent<SpriteRenderer>(); }
    GameObject& lightning() { return *rider().lightningParticles; }
    GameObject& sphereVisual() { return *rider().ImmortalSphereRenderer; }
    CapsuleCollider& capsule() { return *rider().gameObject().GetComponent<CapsuleCollider>(); }
};

// Pitches of every play of `clip` so far.
std::vector<float> Pitches(const NullAudioBackend& audio, const std::string& clip) {
    std::vector<float> pitches;
    for (const auto& play : audio.plays()) {
        if (play.clip == clip)
            pitches.push_back(play.pitch);
    }
    return pitches;
}

void ExpectPitchesInRange(const std::vector<float>& pitches) {
    for (float pitch : pitches) {
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.1f);
    }
}

TEST(LaneRunnerDamageTest, TheRiderIsKillableOnlyWhileTheScreenIsHeld) {
    RiderLevel scene;
    scene.Start();
    EXPECT_FALSE(scene.rider().IsKillable());
    scene.Press(200.0f);
    EXPECT_TRUE(scene.rider().IsKillable());
    scene.Release();
    EXPECT_FALSE(scene.rider().IsKillable());
    EXPECT_TRUE(scene.sphere().activeSelf());
}

// Damage is never refused by the rider: it costs a heart, sounds, vibrates and makes the rider immune for two
// game seconds. Overlapping periods each run on their own; the first to end clears the flag.
TEST(LaneRunnerDamageTest, AHitCostsAHeartAndGivesTwoSecondsOfImmunity) {
    RiderLevel scene;
    scene.Start();
    scene.Press(200.0f);
    ASSERT_EQ(scene.controller().currentPlayerHealth, 3);

    scene.rider().Damage();
    EXPECT_EQ(scene.controller().currentPlayerHealth, 2);
    EXPECT_EQ(scene.log->Count("Player get damage"), 1);
    EXPECT_EQ(scene.Haptics(HapticKind::Peek), 1);
    ASSERT_EQ(Pitches(*scene.audio, "damage").size(), 1u);
    ExpectPitchesInRange(Pitches(*scene.audio, "damage"));
    EXPECT_TRUE(scene.rider().tempImmortal);

    scene.world.Advance(1.0);
    scene.rider().Damage(); // a second period, to end at 3 s
    EXPECT_EQ(scene.controller().currentPlayerHealth, 1);
    scene.world.Advance(0.9);
    EXPECT_TRUE(scene.rider().tempImmortal);
    scene.world.Advance(0.15);
    EXPECT_FALSE(scene.rider().tempImmortal) << "the first period's end clears the flag";
    scene.world.Advance(1.5);
    EXPECT_FALSE(scene.rider().tempImmortal);
    EXPECT_EQ(Pitches(*scene.audio, "damage").size(), 2u);
    EXPECT_TRUE(scene.rider().isActiveAndEnabled()) << "still riding on one heart";
}

// The rider rides from the scene start enabled, so its frozen frames make it immune, and nothing but the end of
// an immunity period (or an enemy's death) clears that: not the game start, not a resume.
TEST(LaneRunnerDamageTest, FrozenFramesLeaveTheRiderImmuneUntilAnImmunityPeriodEnds) {
    RiderLevel scene;
    scene.Start();
    scene.Press(200.0f);
    scene.world.Advance(3.0);
    EXPECT_TRUE(scene.rider().tempImmortal) << "immune since before the start";

    scene.rider().Damage();
    scene.world.Advance(2.1);
    ASSERT_FALSE(scene.rider().tempImmortal);

    scene.controller().PauseGame();
    scene.world.Frame();
    scene.controller().UnpauseGame();
    scene.world.Advance(3.0);
    EXPECT_TRUE(scene.rider().tempImmortal) << "a pause leaves the rider immune after the resume";
}

// The last heart: the rider dies in the same call (long vibration, speed 0, body hidden, explosion at its
// centre) and the game-over screen opens 1.5 game seconds later.
TEST(LaneRunnerDamageTest, TheLastHeartKillsTheRiderAndTheGameOverScreenFollows) {
    RiderLevel scene;
    scene.Start();
    scene.Press(200.0f);
    scene.controller().currentPlayerHealth = 1;
    const glm::vec3 centre = scene.capsule().bounds().center;

    scene.rider().Damage();
    EXPECT_EQ(scene.controller().currentPlayerHealth, 0);
    EXPECT_EQ(scene.Haptics(HapticKind::Peek), 1);
    EXPECT_EQ(scene.Haptics(HapticKind::Long), 1);
    EXPECT_FALSE(scene.rider().enabled());
    EXPECT_FLOAT_EQ(scene.follower().followSpeed, 0.0f);
    EXPECT_FALSE(scene.body().activeSelf());
    EXPECT_FALSE(scene.bodyMesh().enabled());
    EXPECT_FALSE(scene.bikeMesh().enabled());
    EXPECT_FALSE(scene.shadow().enabled());
    EXPECT_FALSE(scene.lightning().activeSelf());
    EXPECT_TRUE(scene.rider().tempImmortal);
    GameObject* explosion = scene.world.FindObject("Explosion");
    ASSERT_NE(explosion, nullptr);
    EXPECT_NEAR(glm::distance(explosion->transform().position(), centre), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(centre, scene.rider().transform().TransformPoint(scene.capsule().center)), 0.0f, 1e-4f)
        << "the capsule's centre";

    const float z = scene.rider().ZPosition();
    scene.world.Advance(1.4);
    EXPECT_FALSE(scene.screens().gameOverUI->activeSelf());
    EXPECT_FLOAT_EQ(scene.rider().ZPosition(), z) << "stopped";
    scene.world.Advance(0.15);
    EXPECT_TRUE(scene.screens().gameOverUI->activeSelf());
    EXPECT_FALSE(scene.screens().ingameUI->activeSelf());

    // More than two seconds after the fatal hit, contacts still sound and vibrate (the held state stayed frozen
    // at death) but cost nothing.
    scene.Release();
    scene.world.Advance(1.0);
    EXPECT_TRUE(scene.rider().IsKillable());
    scene.rider().Damage();
    EXPECT_EQ(scene.controller().currentPlayerHealth, 0);
    EXPECT_EQ(scene.log->Count("Player get damage"), 1);
    EXPECT_EQ(scene.Haptics(HapticKind::Peek), 2);
    EXPECT_EQ(Pitches(*scene.audio, "damage").size(), 2u);
    EXPECT_EQ(scene.Haptics(HapticKind::Long), 1) << "no second death";
}

TEST(LaneRunnerDamageTest, ReviveBringsTheRiderBackImmuneAndShowsTheEffectOnlyOnce) {
    RiderLevel scene;
    scene.Start();
    scene.controller().GameOverPlayer();
    scene.world.Advance(2.0);
    ASSERT_TRUE(scene.screens().gameOverUI->activeSelf());
    Ref<GameObject> particle = scene.rider().ReviveParticle;

    scene.controller().RevivePlayer();
    EXPECT_EQ(scene.controller().currentPlayerHealth, scene.controller().maxPlayerHealth);
    EXPECT_TRUE(scene.rider().enabled());
    EXPECT_TRUE(scene.body().activeSelf());
    EXPECT_TRUE(scene.bodyMesh().enabled()) << "the body shows again, meshes and all";
    EXPECT_TRUE(scene.bikeMesh().enabled());
    EXPECT_TRUE(scene.shadow().enabled());
    EXPECT_EQ(scene.sphereVisual().transform().localScale(), glm::vec3(LaneRunner::kReviveSphereScale));
    EXPECT_FALSE(scene.screens().gameOverUI->activeSelf());
    EXPECT_TRUE(scene.screens().ingameUI->activeSelf());
    EXPECT_FLOAT_EQ(scene.follower().followSpeed, scene.level().minSpeed);
    EXPECT_TRUE(scene.rider().anim->IsTriggerPending("on"));
    EXPECT_TRUE(scene.rider().tempImmortal);
    EXPECT_TRUE(particle->activeSelf());
    ASSERT_EQ(Pitches(*scene.audio, "revive").size(), 1u);
    ExpectPitchesInRange(Pitches(*scene.audio, "revive"));

    scene.world.Frame();
    EXPECT_FLOAT_EQ(scene.follower().followSpeed, scene.rider().MinSpeed) << "its own speed rule from the next frame";
    scene.world.Advance(1.9);
    EXPECT_TRUE(scene.rider().tempImmortal);
    EXPECT_TRUE(particle);
    scene.world.Advance(0.15);
    EXPECT_FALSE(scene.rider().tempImmortal);
    EXPECT_FALSE(particle) << "the revive effect is removed two seconds after it shows";

    // A second death and revive in the same run: the same, without the effect.
    scene.sphereVisual().transform().SetLocalScale(glm::vec3(1.0f));
    scene.controller().GameOverPlayer();
    scene.world.Advance(2.0);
    scene.controller().RevivePlayer();
    EXPECT_TRUE(scene.rider().enabled());
    EXPECT_TRUE(scene.bodyMesh().enabled());
    EXPECT_EQ(scene.sphereVisual().transform().localScale(), glm::vec3(LaneRunner::kReviveSphereScale));
    EXPECT_EQ(Pitches(*scene.audio, "revive").size(), 2u);
    EXPECT_EQ(scene.world.FindObject("ReviveParticle"), nullptr);
}

TEST(LaneRunnerDamageTest, ADeathWithoutAnExplosionTemplateStillEndsInGameOver) {
    RiderLevel scene;
    scene.rider().Explosion = nullptr;
    scene.Start();
    scene.controller().GameOverPlayer();
    scene.world.Advance(1.6);
    EXPECT_EQ(scene.world.FindObject("Explosion"), nullptr);
    EXPECT_TRUE(scene.screens().gameOverUI->activeSelf());
}

} // namespace
} // namespace lr
