#include "scenes/RiderBuilder.h"

#include "level/GameController.h"
#include "platform/core/Lifetime.h"
#include "platform/core/World.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/EffectEmitter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/TweenAnimation.h"
#include "player/CameraRig.h"
#include "player/LaneRunner.h"
#include "player/ShieldControl.h"
#include "scenes/RiderModel.h"
#include "scenes/SceneTuning.h"
#include "scenes/SoundBank.h"

#include <string>

namespace lr {

namespace {

using T = SceneTuning;

GameObject* Part(World& world, const char* name, GameObject& parent, glm::vec3 position,
                 glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* part = world.CreateObject(name, &parent.transform());
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalEulerAngles(euler);
    return part;
}

GameObject* Effect(World& world, const char* name, GameObject& parent, glm::vec3 position, const char* kind,
                   glm::vec4 color, float size, float duration = 0.0f) {
    GameObject* effect = Part(world, name, parent, position);
    effect->AddComponent<EffectEmitter>(kind, color, size, duration);
    effect->SetActive(false);
    return effect;
}

GameObject* MakeExplosion(World& world) {
    GameObject* explosion = world.CreateTemplate("Explosion");
    explosion->AddComponent<EffectEmitter>("explosion", glm::vec4(1.0f, 0.55f, 0.1f, 1.0f), 4.0f, T::kExplosionSeconds);
    explosion->AddComponent<Lifetime>(T::kExplosionSeconds);
    return explosion;
}

} // namespace

RiderRig RiderBuilder::Build(World& world, const GameTuning& tuning, const LevelSettings& level) {
    const GameTuning::Rider& tune = tuning.rider;
    const GameTuning::Camera& view = tuning.camera;
    const GameTuning::Posture& lean = tuning.posture;
    RiderRig rig;
    GameObject* rider = world.CreateObject("Rider");
    rider->SetTag("Player");
    rider->transform().SetPosition({tune.startX, 0.0f, 0.0f});
    rig.root = rider;

    auto* follower = rider->AddComponent<SplineFollower>();
    follower->followSpeed = level.minSpeed; // restored by the level run at game start
    follower->applyPositionX = false;       // world x is the rider's own
    follower->wrapMode = SplineFollower::WrapMode::Default;
    rig.follower = follower;

    rider->AddComponent<CapsuleCollider>(0.45f, 2.2f, 2, glm::vec3(0.0f, 0.65f, 0.0f));
    auto* body = rider->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;

    auto* sounds = rider->AddComponent<AudioSource>();
    auto* animator = rider->AddComponent<Animator>(
        std::vector<AnimatorState>{{"Shielded"}, {"Racing"}, {"Hit", 0.4f, "Racing"}},
        std::vector<AnimatorTransition>{{"", "Hit", "hit"}, {"", "Racing", "off"}, {"", "Shielded", "on"}});

    // The bike leans about where its wheels meet the road: it rolls and turns, the rider's hips slide into the
    // turn and the upper body leans further.
    const RiderParts parts = RiderModel::Build(world, *rider);

    // Its drop shadow is the rider's sprite: death hides it with the body.
    GameObject* shadow = Part(world, "Shadow", *rider, {0.0f, 0.03f, 0.0f}, {90, 0, 0});
    shadow->AddComponent<SpriteRenderer>("shadow", glm::vec2(1.2f, 2.4f), glm::vec4(0.0f, 0.0f, 0.0f, 0.35f));

    // The shield: shown while the screen is released.
    GameObject* sphere = Part(world, "ImmortalSphere", *rider, {0.0f, T::kSphereHeight, 0.0f});
    sphere->SetTag("Shield");
    sphere->AddComponent<SphereCollider>(T::kSphereRadius);
    GameObject* sphereVisual = Part(world, "ImmortalSphereRenderer", *sphere, glm::vec3(0.0f));
    sphereVisual->transform().SetLocalScale(glm::vec3(T::kSphereVisualScale));
    sphereVisual->AddComponent<MeshRenderer>(RiderModel::ShieldBubble(T::kSphereVisualRadius / T::kSphereVisualScale),
                                             glm::vec4(0.35f, 0.8f, 1.0f, 0.3f));

    GameObject* lightning =
        Effect(world, "LightningParticles", *rider, {0.0f, 0.8f, -1.0f}, "lightning", {0.55f, 0.85f, 1.0f, 1.0f}, 1.6f);
    // Streaks rushing past while the screen is held, with the lightning: the rider is going fast. They start
    // this far ahead.
    Part(world, "SpeedLines", *lightning, {0.0f, 0.0f, 0.0f})
        ->AddComponent<EffectEmitter>("speedlines", glm::vec4(0.85f, 0.95f, 1.0f, 1.0f), 45.0f);
    // A strong turn kicks up a cloud from the rear wheel, wide enough to read behind the bike from the camera.
    GameObject* dust =
        Effect(world, "DustParticles", *rider, {0.0f, 0.15f, -1.1f}, "dust", {0.86f, 0.78f, 0.66f, 1.0f}, 2.6f);
    GameObject* revive =
        Effect(world, "ReviveParticle", *rider, {0.0f, 0.8f, 0.0f}, "revive", {1.0f, 0.9f, 0.4f, 1.0f}, 3.0f, 2.0f);
    GameObject* win =
        Effect(world, "WinParticle", *rider, {0.0f, 1.5f, 0.0f}, "confetti", {1.0f, 0.85f, 0.2f, 1.0f}, 5.0f);

    // The world heart row over the rider, shown for a moment after a hit.
    GameObject* hearts = Part(world, "WorldHearts", *rider, {0.0f, T::kWorldHeartsHeight, 0.0f});
    hearts->SetActive(false);
    for (int i = 0; i < tune.maxHealth; ++i) {
        float x = (static_cast<float>(i) - static_cast<float>(tune.maxHealth - 1) / 2.0f) * T::kWorldHeartSpacing;
        GameObject* heart = Part(world, ("WorldHeart" + std::to_string(i)).c_str(), *hearts, {x, 0.0f, 0.0f});
        heart->transform().SetLocalScale(glm::vec3(GameController::kWorldHeartScale));
        rig.worldHeartSprites.push_back(
            heart->AddComponent<SpriteRenderer>("heart", glm::vec2(1.0f), glm::vec4(0.9f, 0.1f, 0.2f, 1.0f)));
    }
    rig.worldHearts = hearts;

    // The main camera rides behind the rider on a rig of its own, which follows the rider with an eased height and
    // pitch; the camera shakes on a hit.
    GameObject* cameraRig = world.CreateObject("CameraRig");
    auto* follow = cameraRig->AddComponent<CameraRig>();
    follow->target = rider;
    follow->offset = T::kCameraRigOffset;
    follow->heightSeconds = view.heightSeconds;
    follow->pitchSeconds = view.pitchSeconds;
    follow->maxPitchSpeed = view.maxPitchSpeed;
    follow->lookAhead = view.lookAhead;
    follow->slopeShare = view.slopeShare;
    cameraRig->transform().SetPosition(rider->transform().position() + T::kCameraRigOffset);
    GameObject* cameraObject =
        Part(world, "Main Camera", *cameraRig, view.offset - T::kCameraRigOffset, {view.pitch, 0, 0});
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = view.fieldOfView;
    camera->farClip = view.far;
    cameraObject->AddComponent<TweenAnimation>()->steps = {
        {TweenAnimation::Kind::ShakePosition, {0.35f, 0.3f, 0.0f}, 0.35f, 14},
        {TweenAnimation::Kind::ShakeRotation, {1.5f, 1.5f, 2.5f}, 0.25f, 8},
    };
    rig.camera = camera;

    auto* runner = rider->AddComponent<LaneRunner>();
    runner->src = sounds;
    runner->damage = SoundBank::Damage();
    runner->revive = SoundBank::Revive();
    runner->heal = SoundBank::Heal();
    runner->shieldDamage = SoundBank::ShieldDamage();
    runner->Explosion = MakeExplosion(world);
    runner->ReviveParticle = revive;
    runner->WinParticle = win;
    runner->anim = animator;
    runner->HorizontalSpeed = tune.horizontalSpeed;
    runner->MaxSpeed = level.maxSpeed;
    runner->MinSpeed = level.minSpeed;
    runner->follower = follower;
    runner->LeftEdgeBorder = tune.leftEdgeBorder;
    runner->RightEdgeBorder = tune.rightEdgeBorder;
    runner->ImmortalSphere = sphere;
    runner->ImmortalSphereRenderer = sphereVisual;
    runner->lightningParticles = lightning;
    runner->dustParticles = dust;
    runner->TimeToUpdateCamera = view.timeToUpdate;
    runner->MaxFieldOfView = view.maxFieldOfView;
    runner->MainCamera = camera;
    runner->characterObject = parts.character;
    runner->Frame = parts.frame;
    // A positive angle about the forward axis tips the top to the left, so a right turn takes negative ones.
    runner->FrameMinAngle = lean.frameLean;
    runner->FrameMaxAngle = -lean.frameLean;
    runner->FrameTimeToRotate = lean.timeToRotate;
    runner->Bike = parts.bike;
    runner->BikeYMinAngle = lean.bikeRoll;
    runner->BikeYMaxAngle = -lean.bikeRoll;
    runner->BikeZMinAngle = -lean.bikeYaw;
    runner->BikeZMaxAngle = lean.bikeYaw;
    runner->BikeTimeToRotate = lean.timeToRotate;
    runner->Ass = parts.ass;
    runner->AssMinOffset = -lean.hipsOffset;
    runner->AssMaxOffset = lean.hipsOffset;
    runner->AssTimeToRotate = lean.timeToRotate;
    runner->AnimationCoef = lean.animationCoef;
    rig.runner = runner;

    // The shield's bubble shrinks away on a press and swells back round the bike on the release.
    auto* shield = rider->AddComponent<ShieldControl>();
    shield->shieldRender = sphereVisual;
    runner->onPressed.Connect(*shield, &ShieldControl::DisableShield);
    runner->onReleased.Connect(*shield, &ShieldControl::EnableShield);
    return rig;
}

} // namespace lr
