/*
 * Checks what happens when something touches a pickable object, by sending trigger contacts
 * straight to it. A contact from a playable character runs the picked hook, spawns the effect,
 * plays the sound and switches the object off; another collider leaves it alone.
 */
#include "platform/framework/Pickable.h"

#include "platform/framework/FrameworkServices.h"

#include "platform/core/World.h"
#include "platform/framework/PlayableCharacter.h"
#include "platform/framework/SoundManager.h"
#include "platform/media/AudioSource.h"
#include "platform/media/EffectEmitter.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <memory>

namespace lr {
namespace {

// Counts calls to the protected hook, so a second pick would show up as 2.
class CountingPickable : public Pickable {
public:
    int picked = 0;

protected:
    void ObjectPicked() override { ++picked; }
};

TEST(PickableTest, OnlyAPlayableCharacterPicksItUpAndThenItIsSwitchedOffWithItsEffectAndSound) {
    World world;
    test::RegisterFrameworkServices(world);
    GameObject* sounds = world.CreateObject("Sounds");
    auto* source = sounds->AddComponent<AudioSource>();
    // The sound manager shares its object with the audio source, and the pick sound is later
    // observed on that source.
    sounds->AddComponent<SoundManager>();

    GameObject* effect = world.CreateTemplate("Sparkle");
    effect->AddComponent<EffectEmitter>("sparkle");
    GameObject* coin = world.CreateObject("Coin");
    coin->transform().SetPosition({2.0f, 1.0f, 5.0f});
    coin->AddComponent<BoxCollider>()->isTrigger = true;
    auto* pickable = coin->AddComponent<CountingPickable>();
    pickable->PickEffect = effect;
    pickable->PickSound = std::make_shared<const AudioClip>(AudioClip::Tone("blip", 880.0f, 0.2f));

    GameObject* rock = world.CreateObject("Rock");
    auto* rockCollider = rock->AddComponent<BoxCollider>();
    GameObject* hero = world.CreateObject("Hero");
    auto* heroCollider = hero->AddComponent<BoxCollider>();
    hero->AddComponent<PlayableCharacter>();
    world.Frame();

    // The rock has a collider but no `PlayableCharacter`, which is the one difference from the
    // hero that matters here.
    world.SendTriggerEnter(*coin, *rockCollider);
    EXPECT_EQ(pickable->picked, 0);
    EXPECT_TRUE(coin->activeSelf());

    world.SendTriggerEnter(*coin, *heroCollider);
    world.SendTriggerEnter(*coin, *heroCollider); // switched off: heard once
    EXPECT_EQ(pickable->picked, 1);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(coin->destroyPending()) << "kept for its pool";
    // Exactly one emitter shows two things: the "Sparkle" template is not itself found, and the
    // second contact spawned no further effect.
    ASSERT_EQ(world.FindAll<EffectEmitter>().size(), 1u);
    EXPECT_EQ(world.FindFirst<EffectEmitter>()->transform().position(), glm::vec3(2.0f, 1.0f, 5.0f));
    EXPECT_TRUE(source->isPlaying());
    // The pitch is checked as a range of a tenth either side of normal, so the test does not
    // depend on an exact value.
    EXPECT_GE(source->pitch, 0.9f);
    EXPECT_LE(source->pitch, 1.1f);
}

} // namespace
} // namespace lr
