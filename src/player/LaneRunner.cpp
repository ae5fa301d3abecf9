#include "player/LaneRunner.h"

#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/core/Blend.h"
#include "platform/core/World.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/UISystem.h"
#include "road/ChunkGenerator.h"
#include "settings/VibrationManager.h"

#include <cmath>
#include <limits>
#include <string>

namespace lr {

Ref<LaneRunner> LaneRunner::_instance;

LaneRunner* LaneRunner::Instance(World& world) {
    LaneRunner* cached = _instance.get();
    if (cached && &cached->world() == &world)
        return cached;
    LaneRunner* found = world.FindFirst<LaneRunner>();
    _instance = found;
    return found;
}

float LaneRunner::ZPosition() const {
    return transform().position().z;
}

void LaneRunner::OnCreate() {
    if (Camera* camera = MainCamera.get())
        _minFieldOfView = camera->fieldOfView;
    TakePoses();
}

void LaneRunner::TakePoses() {
    // Each turn pose turns the part's local rotation about one of its world axes as they are now.
    auto turned = [](float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); };
    if (GameObject* frame = Frame.get()) {
        const Transform& part = frame->transform();
        _frameStartRotation = part.localRotation();
        _frameMaxRotation = turned(FrameMaxAngle, part.forward()) * part.localRotation();
        _frameMinRotation = turned(FrameMinAngle, part.forward()) * part.localRotation();
    }
    if (GameObject* bike = Bike.get()) {
        const Transform& part = bike->transform();
        _bikeStartRotation = part.localRotation();
        _bikeMaxRotation =
            turned(BikeZMaxAngle, part.up()) * turned(BikeYMaxAngle, part.forward()) * part.localRotation();
        _bikeMinRotation =
            turned(BikeZMinAngle, part.up()) * turned(BikeYMinAngle, part.forward()) * part.localRotation();
    }
    if (GameObject* ass = Ass.get()) {
        const glm::vec3 rest = ass->transform().localPosition();
        _assStartPosition = rest;
        _assMaxPosition = rest + glm::vec3(AssMaxOffset, 0.0f, 0.0f);
        _assMinPosition = rest + glm::vec3(AssMinOffset, 0.0f, 0.0f);
    }
}

void LaneRunner::OnSceneStart() {
    auto* generator = world().Singleton<ChunkGenerator>();
    if (!follower) {
        Report("no spline follower to ride with");
        return;
    }
    if (generator && !generator->chunkComputers.empty()) {
        follower->spline = generator->chunkComputers[0];
    } else {
        Report("the chunk generator has no road path yet");
    }
    follower->onEndReached.Connect(*this, &LaneRunner::MoveToNextSpline);
}

void LaneRunner::OnFrame() {
    auto* controller = world().Singleton<GameController>();
    if (!controller || !controller->isGameStarted || isStunned) {
        FrozenStep();
    } else {
        ActiveStep();
    }
}

void LaneRunner::FrozenStep() {
    // No input is read here: the speed, the sideways position and the effects stay as they are.
    _currentTurn = Turn::Forward;
    _leanAmount = 0.0f;
    // Every frozen frame leaves the rider immune; only an immunity period's end or an enemy's death clears it.
    tempImmortal = true;
    // Back toward rest, at the pace the last turn change set.
    UpdatePosture();
}

void LaneRunner::ActiveStep() {
    const Input& input = world().input();
    const float now = static_cast<float>(world().clock().time());

    const bool mouseHeld = input.IsHeld(0) || input.IsHeld(1);
    const bool held = mouseHeld || input.touchCount() > 0;
    _isScreenTouched = held;
    const bool heldChanged = held != _lastIsScreenTouched;
    if (heldChanged) {
        _lastIsScreenTouched = held;
        _lastTouchChangeTime = now;
    }

    if (follower)
        follower->followSpeed = held ? MaxSpeed : MinSpeed;
    if (ImmortalSphere)
        ImmortalSphere->SetActive(!held);

    if (Animator* animator = anim.get()) {
        if (mouseHeld) {
            // With a mouse the triggers are set and cleared again in the same frame.
            if (input.WentDown(0) || input.WentDown(1))
                animator->SetTrigger("off");
            if (input.WentUp(0) || input.WentUp(1))
                animator->SetTrigger("on");
            animator->ResetTrigger("on");
            animator->ResetTrigger("off");
        }
        if (input.touchCount() > 0) {
            const Touch& first = input.touches().front();
            if (first.phase == TouchPhase::Began)
                animator->SetTrigger("off");
            if (first.phase == TouchPhase::Ended)
                animator->SetTrigger("on");
        }
    }

    if (lightningParticles)
        lightningParticles->SetActive(held);
    UpdateFieldOfView(now);

    // Read twice on purpose: the second read only differs for a press anchored at pixel column 0.
    const float turnOffset = GetDeltaX();
    const float moveOffset = GetDeltaX();

    // Per frame, not scaled by the frame time.
    glm::vec3 position = transform().position() + glm::vec3(1.0f, 0.0f, 0.0f) * moveOffset * HorizontalSpeed;
    if (position.x < LeftEdgeBorder) {
        position.x = LeftEdgeBorder;
    } else if (position.x > RightEdgeBorder) {
        position.x = RightEdgeBorder;
    }
    transform().SetPosition(position);

    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    const Turn turn = turnOffset > kTiny ? Turn::Right : (turnOffset < -kTiny ? Turn::Left : Turn::Forward);
    _currentTurn = turn;
    if (turn != _lastTurn) {
        _lastTurn = turn;
        _lastTurnTime = now;
    }

    _leanAmount = Blend::Clamped(std::abs(turnOffset) * AnimationCoef / 100.0f);

    // Only a strong turn raises dust.
    if (dustParticles)
        dustParticles->SetActive(_leanAmount > kDustLean && turn != Turn::Forward);
    UpdatePosture();

    // Last, so that what listens sees this frame's rider.
    if (heldChanged)
        (held ? onPressed : onReleased).Emit();
}

void LaneRunner::UpdateFieldOfView(float now) {
    Camera* camera = MainCamera.get();
    if (!camera)
        return;
    // Gentle just after the held state changes; a jump to the target once TimeToUpdateCamera has passed.
    const float target = _isScreenTouched ? MaxFieldOfView : _minFieldOfView;
    const float fraction = Blend::Progress(now - _lastTouchChangeTime, TimeToUpdateCamera);
    camera->fieldOfView = Blend::Number(camera->fieldOfView, target, fraction);
}

void LaneRunner::UpdatePosture() {
    // Each part heads for a goal between its rest pose and its turn pose, as far as the lean; right after a turn
    // change it moves only a little of the way each frame, the share growing until its settle time has passed.
    const float sinceTurn = static_cast<float>(world().clock().time()) - _lastTurnTime;
    auto turn = [&](GameObject* part, glm::quat rest, glm::quat left, glm::quat right, float seconds) {
        if (!part)
            return;
        const glm::quat goal = Blend::Rotation(rest, GetValueByTurn(left, right, rest), _leanAmount);
        Transform& pose = part->transform();
        pose.SetLocalRotation(Blend::Rotation(pose.localRotation(), goal, Blend::Progress(sinceTurn, seconds)));
    };
    turn(Frame.get(), _frameStartRotation, _frameMinRotation, _frameMaxRotation, FrameTimeToRotate);
    turn(Bike.get(), _bikeStartRotation, _bikeMinRotation, _bikeMaxRotation, BikeTimeToRotate);
    if (GameObject* ass = Ass.get()) {
        const glm::vec3 turnPose = GetValueByTurn(_assMinPosition, _assMaxPosition, _assStartPosition);
        const glm::vec3 goal = Blend::Position(_assStartPosition, turnPose, _leanAmount);
        Transform& pose = ass->transform();
        pose.SetLocalPosition(Blend::Position(pose.localPosition(), goal, Blend::Progress(sinceTurn, AssTimeToRotate)));
    }
}

float LaneRunner::GetDeltaX() {
    const Input& input = world().input();
    // The anchors are window pixels, as the pointer gives them; an anchor x of 0 counts as no anchor.
    if (input.IsHeld(0) || input.IsHeld(1)) {
        if (_lastMousePosition.x != 0.0f)
            return ReferencePixels(input.pointer().x - _lastMousePosition.x);
        _lastMousePosition = input.pointer();
    } else {
        _lastMousePosition = glm::vec2(0.0f);
    }
    if (input.touchCount() > 0) {
        const glm::vec2 first = input.touches().front().position;
        if (_lastTouchPosition.x != 0.0f)
            return ReferencePixels(first.x - _lastTouchPosition.x);
        _lastTouchPosition = first;
    } else {
        _lastTouchPosition = glm::vec2(0.0f);
    }
    return 0.0f;
}

float LaneRunner::ReferencePixels(float windowPixels) const {
    // A world without screens has no window to scale from: its pixels are reference pixels.
    const UISystem* ui = world().FindSystem<UISystem>();
    return ui ? windowPixels / ui->referenceScale() : windowPixels;
}

void LaneRunner::MoveToNextSpline() {
    world().log().Write("Go To next Spline");
    auto* generator = world().Singleton<ChunkGenerator>();
    if (!generator || !follower) {
        Report("no chunk generator or follower to hand over");
        return;
    }
    const int kinds = static_cast<int>(generator->chunks.size());
    if (generator->chunkComputers.size() < 2) {
        // No path ahead, as when a chunk could not be laid. Riding the finished path again, or waiting on it until
        // the removal that this hand-over asks for takes it away, would lose the road: lay the next chunk first.
        Report("no road path ahead (" + std::to_string(generator->chunkComputers.size()) +
               " laid); laying one before the hand-over");
        for (int tries = 0; tries < 2 && kinds > 0 && generator->chunkComputers.size() < 2; ++tries)
            generator->SpawnChunk(world().random().Range(0, kinds), false, true, false);
        if (generator->chunkComputers.size() < 2) {
            Report("the road cannot be laid further; the rider stays at its end");
            return;
        }
    }
    StartRoutine(SetFollowerToNewSpline());
    follower->spline = generator->chunkComputers[1];
    if (kinds == 0) {
        Report("the chunk generator has no chunk templates");
        return;
    }
    generator->SpawnChunk(world().random().Range(0, kinds), true, true, false);
}

Routine LaneRunner::SetFollowerToNewSpline() {
    co_await Wait::EndOfFrame();
    if (follower)
        follower->SetPercent(0.0, false, false);
}

void LaneRunner::PlayOneShot(const AudioClipPtr& clip) {
    AudioSource* source = src.get();
    if (!source)
        return;
    source->pitch = world().random().Range(0.9f, 1.1f);
    source->PlayOneShot(clip);
}

LaneRunner& LaneRunner::ControlledRider() {
    auto* controller = world().Singleton<GameController>();
    if (controller && controller->laneRunner)
        return *controller->laneRunner;
    return *this;
}

void LaneRunner::SetMeshRenderersEnabled(GameObject& root, bool enabled) {
    // The child search skips inactive objects.
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>())
        renderer->SetEnabled(enabled);
}

void LaneRunner::Damage() {
    // Whether a contact hurts is the caller's decision; the rider takes every hit it is given.
    PlayOneShot(damage);
    if (auto* vibration = world().Singleton<VibrationManager>())
        vibration->VibratePeek();
    if (auto* controller = world().Singleton<GameController>())
        controller->GetDamage();
    StartRoutine(TempImmortal());
}

Routine LaneRunner::TempImmortal() {
    // Periods overlap freely: the first to end clears the flag.
    tempImmortal = true;
    co_await Wait::GameSeconds(kTempImmortalSeconds);
    tempImmortal = false;
}

void LaneRunner::Die() {
    if (auto* vibration = world().Singleton<VibrationManager>())
        vibration->VibrateLong();
    // The frame step stops, so the held state keeps its last value.
    ControlledRider().SetEnabled(false);
    if (follower)
        follower->followSpeed = 0.0f;
    SetMeshRenderersEnabled(gameObject(), false);
    if (characterObject)
        characterObject->SetActive(false);
    if (auto* sprite = gameObject().GetComponentInChildren<SpriteRenderer>())
        sprite->SetEnabled(false);
    if (lightningParticles)
        lightningParticles->SetActive(false);
    StartRoutine(DelayOnDeath());
    tempImmortal = true;
}

Routine LaneRunner::DelayOnDeath() {
    if (GameObject* explosion = Explosion.get()) {
        glm::vec3 centre = transform().position();
        if (auto* capsule = gameObject().GetComponentInChildren<CapsuleCollider>(true)) {
            centre = capsule->bounds().center;
        }
        // The copy's own lifetime belongs to the template.
        GameObject* copy = world().Instantiate(*explosion);
        copy->transform().SetPosition(centre);
    }
    co_await Wait::GameSeconds(kGameOverDelaySeconds);
    if (auto* screens = world().Singleton<UIManager>())
        screens->GameOverScreen();
}

void LaneRunner::Revive() {
    SetMeshRenderersEnabled(gameObject(), true);
    PlayOneShot(revive);
    // After the first revive the effect is gone and later revives do without it.
    if (GameObject* particle = ReviveParticle.get()) {
        particle->SetActive(true);
        world().Destroy(particle, kReviveParticleSeconds);
    }
    if (GameObject* body = characterObject.get()) {
        body->SetActive(true);
        // Death disabled the body's meshes along with the rest; the search above skipped them while the body
        // was hidden, so bring them back now that it shows.
        SetMeshRenderersEnabled(*body, true);
    }
    if (auto* sprite = gameObject().GetComponentInChildren<SpriteRenderer>())
        sprite->SetEnabled(true);
    if (ImmortalSphereRenderer)
        ImmortalSphereRenderer->transform().SetLocalScale(glm::vec3(kReviveSphereScale));
    if (auto* screens = world().Singleton<UIManager>()) {
        if (screens->gameOverUI)
            screens->gameOverUI->SetActive(false);
        if (screens->ingameUI)
            screens->ingameUI->SetActive(true);
    }
    ControlledRider().SetEnabled(true);
    auto* controller = world().Singleton<GameController>();
    if (follower && controller)
        follower->followSpeed = controller->defaultPlayerSplineSpeed;
    if (anim)
        anim->SetTrigger("on");
    StartRoutine(TempImmortal());
}

} // namespace lr
