/*
 * Assembles the runner's character and the things it meets from primitives, sprites and
 * components, as templates to be copied. The root of each carries its collider and behaviour, and
 * the visible pieces are children placed relative to it; coins are children with triggers of their
 * own. Barrier, coin arc and orb get their root collider first and then the same pooling, movement
 * and recycling parts. Sizes and speeds that must agree between them come from RunnerTuning.
 */
#include "scenes/RunnerTemplates.h"

#include "platform/core/Lifetime.h"
#include "platform/core/World.h"
#include "platform/framework/PoolableObject.h"
#include "platform/media/EffectEmitter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "runner/Coin.h"
#include "runner/Jumper.h"
#include "runner/MovingObject.h"
#include "runner/OutOfBoundsRecycle.h"
#include "runner/ReactivateOnSpawn.h"
#include "runner/SpeedBonus.h"
#include "scenes/SoundBank.h"

namespace lr {

namespace {

using T = RunnerTuning;

GameObject* Part(World& world, const char* name, GameObject& parent, glm::vec3 position) {
    GameObject* part = world.CreateObject(name, &parent.transform());
    part->transform().SetLocalPosition(position);
    return part;
}

// The size goes into the mesh and not into the transform, so the object's scale is left as it was.
MeshRenderer* Shape(GameObject& object, PrimitiveKind kind, glm::vec3 size, glm::vec4 color) {
    return object.AddComponent<MeshRenderer>(Mesh::Primitive(kind, size), color);
}

// What every pooled thing on the track has: bounds from its collider, a ride toward the player, and a way back
// into its pool once it has passed.
void Travels(GameObject& object) {
    object.AddComponent<PoolableObject>();
    auto* mover = object.AddComponent<Runner::MovingObject>();
    // One speed for everything that travels keeps barriers, arcs and orbs at the distance they
    // were spawned at. Things start at a positive z, so the way to the player is along negative z.
    mover->Speed = T::kTravelSpeed;
    mover->Direction = {0.0f, 0.0f, -1.0f};
    object.AddComponent<Runner::OutOfBoundsRecycle>();
}

// The emitter and the Lifetime get the same 0.6 seconds, so a copy goes when its effect is over;
// change the two together.
GameObject* Sparkle(World& world, const char* name, const char* kind, glm::vec4 color, float size) {
    GameObject* sparkle = world.CreateTemplate(name);
    sparkle->AddComponent<EffectEmitter>(kind, color, size, 0.6f);
    sparkle->AddComponent<Lifetime>(0.6f);
    return sparkle;
}

} // namespace

GameObject* RunnerTemplates::Character(World& world, const std::string& name, glm::vec4 color) {
    GameObject* runner = world.CreateTemplate(name);
    runner->SetTag("Player");
    // The box is placed by its centre: 1.6 high and raised by 0.8, it spans y 0 to 1.6, which
    // keeps the feet at the origin.
    runner->AddComponent<BoxCollider>(glm::vec3(0.8f, 1.6f, 0.8f), glm::vec3(0.0f, 0.8f, 0.0f));
    auto* jumper = runner->AddComponent<Runner::Jumper>();
    jumper->CrashSound = SoundBank::Damage();
    // Inside the character, so that a character chosen on another screen brings its crash along.
    GameObject* crash = Part(world, "Crash", *runner, {0.0f, 0.0f, 0.0f});
    // Switched off in the template, so the effect and its 1.2 second Lifetime do not start along
    // with the character.
    crash->SetActive(false);
    crash->AddComponent<EffectEmitter>("explosion", glm::vec4(1.0f, 0.55f, 0.1f, 1.0f), 3.0f, 1.2f);
    crash->AddComponent<Lifetime>(1.2f);
    jumper->CrashEffect = crash;

    // Torso, head, cap, pack and legs hang under one object, which gives Jumper a single handle
    // for the whole figure. The shadow is a child of the root instead, so moving the body alone
    // leaves it on the ground.
    GameObject* body = Part(world, "Body", *runner, {0.0f, 0.0f, 0.0f});
    const glm::vec4 skin(0.96f, 0.78f, 0.62f, 1.0f);
    const glm::vec4 dark(0.15f, 0.16f, 0.2f, 1.0f);
    Shape(*Part(world, "Torso", *body, {0.0f, 1.0f, 0.0f}), PrimitiveKind::Capsule, {0.62f, 0.9f, 0.62f}, color);
    Shape(*Part(world, "Head", *body, {0.0f, 1.62f, 0.0f}), PrimitiveKind::Sphere, glm::vec3(0.42f), skin);
    Shape(*Part(world, "Cap", *body, {0.0f, 1.76f, 0.04f}), PrimitiveKind::Sphere, {0.44f, 0.22f, 0.46f}, color);
    // The pack sits on the negative z side, as the figure faces positive z, where the barriers
    // come from.
    Shape(*Part(world, "Pack", *body, {0.0f, 1.05f, -0.34f}), PrimitiveKind::Box, {0.46f, 0.5f, 0.2f}, dark);
    Shape(*Part(world, "LeftLeg", *body, {-0.16f, 0.32f, 0.0f}), PrimitiveKind::Capsule, {0.22f, 0.64f, 0.22f}, dark);
    Shape(*Part(world, "RightLeg", *body, {0.16f, 0.32f, 0.0f}), PrimitiveKind::Capsule, {0.22f, 0.64f, 0.22f}, dark);
    jumper->Body = body;

    // Turned by 90 degrees to lie flat, and lifted by 0.01 so that it does not share a plane with
    // the ground and flicker.
    GameObject* shadow = Part(world, "Shadow", *runner, {0.0f, 0.01f, 0.0f});
    shadow->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    shadow->AddComponent<SpriteRenderer>("shadow", glm::vec2(1.1f, 0.8f), glm::vec4(0.0f, 0.0f, 0.0f, 0.45f));
    jumper->Shadow = shadow;
    return runner;
}

GameObject* RunnerTemplates::Barrier(World& world) {
    GameObject* barrier = world.CreateTemplate("Barrier");
    barrier->SetActive(false);
    // The tag is Jumper's own constant, so the two cannot drift apart in spelling.
    barrier->SetTag(Runner::Jumper::kObstacleTag);
    // The trigger spans the full track, 4.4 wide, from the ground up to y 1, so the way past it is
    // over the top.
    barrier->AddComponent<BoxCollider>(glm::vec3(2.0f * T::kTrackHalfWidth, 1.0f, 0.4f), glm::vec3(0.0f, 0.5f, 0.0f))
        ->isTrigger = true;
    Travels(*barrier);

    const glm::vec4 post(0.3f, 0.32f, 0.36f, 1.0f);
    // Posts are 0.18 wide and centred 0.1 inside the track's edge, so they end at 2.19, just
    // within the half width of 2.2.
    for (float x : {-T::kTrackHalfWidth + 0.1f, T::kTrackHalfWidth - 0.1f})
        Shape(*Part(world, "Post", *barrier, {x, 0.5f, 0.0f}), PrimitiveKind::Box, {0.18f, 1.0f, 0.18f}, post);
    const int stripes = 6;
    // Six planks share 4.4 units, about 0.733 each. The half added to the index gives a plank's
    // centre: -2.2 + 0.367 = -1.833 for the first and 1.833 for the last.
    const float stripe = 2.0f * T::kTrackHalfWidth / stripes;
    for (int i = 0; i < stripes; ++i) {
        const glm::vec4 color = i % 2 ? glm::vec4(0.95f, 0.95f, 0.95f, 1.0f) : glm::vec4(0.9f, 0.16f, 0.12f, 1.0f);
        const float x = -T::kTrackHalfWidth + stripe * (static_cast<float>(i) + 0.5f);
        Shape(*Part(world, "Plank", *barrier, {x, 0.78f, 0.0f}), PrimitiveKind::Box, {stripe, 0.36f, 0.14f}, color);
    }
    return barrier;
}

GameObject* RunnerTemplates::CoinArc(World& world) {
    GameObject* arc = world.CreateTemplate("CoinArc");
    arc->SetActive(false);
    // A trigger only to measure the arc by: nothing reacts to it.
    arc->AddComponent<BoxCollider>(glm::vec3(1.0f, 3.0f, 7.0f), glm::vec3(0.0f, 1.5f, 0.0f))->isTrigger = true;
    Travels(*arc);

    // One effect template serves all five coins of the arc.
    GameObject* sparkle = Sparkle(world, "CoinSparkle", "confetti", glm::vec4(1.0f, 0.85f, 0.2f, 1.0f), 0.8f);
    // Coins stand 1.5 apart from z -3 to 3. With a radius of 0.45 they reach 3.45 along z and 2.95
    // up, just inside the arc's box of 3.5 and 3, so a change here has to keep within that box. A
    // standing character, 1.6 high, reaches those at 1 and 1.9, whose undersides are at 0.55 and
    // 1.45; the middle one starts at 2.05 and takes a jump.
    const float heights[] = {1.0f, 1.9f, 2.5f, 1.9f, 1.0f};
    for (int i = 0; i < 5; ++i) {
        GameObject* coin = Part(world, "Coin", *arc, {0.0f, heights[i], -3.0f + 1.5f * static_cast<float>(i)});
        coin->AddComponent<SphereCollider>(0.45f)->isTrigger = true;
        coin->AddComponent<SpriteRenderer>("coin", glm::vec2(0.8f), glm::vec4(1.0f, 0.8f, 0.15f, 1.0f));
        auto* points = coin->AddComponent<Runner::Coin>();
        points->PointsToAdd = T::kCoinPoints;
        points->PickEffect = sparkle;
        points->PickSound = SoundBank::Coin();
        // Sits on each coin and not on the arc, because coins are picked one by one.
        coin->AddComponent<Runner::ReactivateOnSpawn>();
    }
    return arc;
}

GameObject* RunnerTemplates::SpeedOrb(World& world) {
    GameObject* orb = world.CreateTemplate("SpeedOrb");
    orb->SetActive(false);
    // High enough that only a jump takes it: running faster is the player's choice.
    orb->AddComponent<SphereCollider>(0.6f, glm::vec3(0.0f, T::kOrbHeight, 0.0f))->isTrigger = true;
    // The trigger's underside is at 2.4 - 0.6 = 1.8, which leaves 0.2 above a standing character.
    // The orb's height and radius and the character's box depend on each other here.
    Travels(*orb);
    auto* bonus = orb->AddComponent<Runner::SpeedBonus>();
    bonus->SpeedFactor = T::kBonusFactor;
    bonus->EffectDuration = T::kBonusSeconds;
    bonus->PickEffect = Sparkle(world, "BonusFlash", "revive", glm::vec4(0.3f, 0.9f, 1.0f, 1.0f), 2.0f);
    bonus->PickSound = SoundBank::Heal();
    Shape(*Part(world, "Core", *orb, {0.0f, T::kOrbHeight, 0.0f}), PrimitiveKind::Sphere, glm::vec3(0.7f),
          glm::vec4(0.35f, 0.95f, 1.0f, 1.0f));
    Shape(*Part(world, "Halo", *orb, {0.0f, T::kOrbHeight, 0.0f}), PrimitiveKind::Sphere, glm::vec3(1.2f),
          glm::vec4(0.5f, 0.9f, 1.0f, 0.35f));
    // This emitter belongs to the orb and stays with it, so it has no Lifetime as the pick effects
    // do.
    Part(world, "Spark", *orb, {0.0f, T::kOrbHeight, 0.0f})
        ->AddComponent<EffectEmitter>("lightning", glm::vec4(0.6f, 0.95f, 1.0f, 1.0f), 1.4f);
    return orb;
}

} // namespace lr
