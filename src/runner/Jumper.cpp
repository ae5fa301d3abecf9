/*
 * Drives the character's jump, running bob, shadow and death. Each frame reads the input first,
 * then moves the body, and tests the death zone last, on the new position. Obstacle hits and the
 * death zone both go to the level manager instead of calling Die here. Once Die has run, the dead
 * flag blocks movement and further deaths.
 */
#include "runner/Jumper.h"

#include "platform/core/World.h"
#include "platform/framework/GameManager.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"

#include <cmath>

namespace lr::Runner {

namespace {

constexpr float kRunBobHeight = 0.06f;   // world units
constexpr float kRunBobRate = 14.0f;     // radians per second of the bob
constexpr float kCrashEffectLift = 0.8f; // the crash shows at the body's middle

} // namespace

void Jumper::OnSceneStart() {
    // The starting height is the ground for the whole run, so the character must be placed
    // standing on it.
    _groundHeight = transform().position().y;
    if (GameObject* body = Body.get())
        _bodyRestHeight = body->transform().localPosition().y;
}

float Jumper::height() const {
    return transform().position().y - _groundHeight;
}

bool Jumper::MayMove() const {
    const GameManager* game = world().Singleton<GameManager>();
    // Jumping is allowed before the game starts too, and in a scene without a game manager.
    return !_dead &&
           (!game || game->status() == GameStatus::GameInProgress || game->status() == GameStatus::BeforeGameStart);
}

bool Jumper::JumpPressed() const {
    const Input& input = world().input();
    if (input.ActionWentDown("MainAction"))
        return true;
    if (!input.WentDown(0))
        return false;
    // A press elsewhere, or on another button, is no jump: the button under the pointer must bear
    // the tap zone's name.
    const UISystem* ui = world().FindSystem<UISystem>();
    const Button* pressed = ui ? ui->ButtonAt(input.pointer()) : nullptr;
    return pressed && pressed->controlName() == kTapZone;
}

void Jumper::Jump() {
    if (!_grounded || !MayMove())
        return;
    _grounded = false;
    _verticalSpeed = JumpSpeed;
    PlaySound(JumpSound);
}

void Jumper::OnFrame() {
    if (!MayMove())
        return;
    if (JumpPressed())
        Jump();

    const float dt = world().clock().deltaTime();
    glm::vec3 position = transform().position();
    if (!_grounded) {
        // Speed changes before height: with the default values and a 0.02 s frame, 11 drops to
        // 10.36 and the first step rises about 0.21. A whole jump peaks near 1.9 units and lasts
        // about 0.7 s.
        _verticalSpeed -= Gravity * dt;
        position.y += _verticalSpeed * dt;
        // A long frame can carry the feet below the ground, so landing clamps them to it and
        // clears the fall speed.
        if (position.y <= _groundHeight) {
            position.y = _groundHeight;
            _verticalSpeed = 0.0f;
            _grounded = true;
        }
        transform().SetPosition(position);
    }

    if (GameObject* body = Body.get()) {
        // Wrapping at a full turn keeps the phase small; in the air it is zero, which holds the
        // body at its rest height. The absolute sine gives two bobs per turn, about 4.5 a second.
        _runPhase = _grounded ? std::fmod(_runPhase + kRunBobRate * dt, 6.2831853f) : 0.0f;
        glm::vec3 local = body->transform().localPosition();
        local.y = _bodyRestHeight + kRunBobHeight * std::abs(std::sin(_runPhase));
        body->transform().SetLocalPosition(local);
    }
    if (GameObject* shadow = Shadow.get()) {
        // Setting the world height every frame keeps the shadow down even when it is parented to
        // the jumping character.
        glm::vec3 at = shadow->transform().position();
        shadow->transform().SetPosition({at.x, _groundHeight + 0.01f, at.z});
    }

    LevelManager* level = world().Singleton<LevelManager>();
    const GameManager* game = world().Singleton<GameManager>();
    const Collider* collider = gameObject().GetComponent<Collider>();
    if (level && collider && game && game->status() == GameStatus::GameInProgress &&
        level->CheckDeathCondition(collider->bounds()))
        level->KillCharacter(*this);
}

void Jumper::OnTriggerEnter(Collider& other) {
    if (_dead || !other.gameObject().CompareTag(kObstacleTag))
        return;
    const GameManager* game = world().Singleton<GameManager>();
    if (game && game->status() != GameStatus::GameInProgress)
        return;
    if (LevelManager* level = world().Singleton<LevelManager>())
        level->KillCharacter(*this);
}

void Jumper::Die() {
    if (_dead)
        return;
    // Set before anything else, so a second call adds no further effect or sound.
    _dead = true;
    const glm::vec3 at = transform().position() + glm::vec3(0.0f, kCrashEffectLift, 0.0f);
    if (const GameObject* effect = CrashEffect.get())
        world().Instantiate(*effect, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))->SetActive(true);
    PlaySound(CrashSound);
    world().Destroy(&gameObject());
}

void Jumper::PlaySound(const AudioClipPtr& clip) {
    if (!clip)
        return;
    if (SoundManager* sounds = world().Singleton<SoundManager>())
        sounds->PlaySound(clip, transform().position());
}

} // namespace lr::Runner
