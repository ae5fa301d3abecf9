#include "enemy/Enemy.h"

#include "enemy/EnemyDamageCollider.h"
#include "enemy/EnemySpawner.h"
#include "level/GameController.h"
#include "level/UIManager.h"
#include "platform/core/Blend.h"
#include "platform/core/World.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/tween/TweenSystem.h"
#include "player/LaneRunner.h"
#include "road/ChunkGenerator.h"
#include "settings/VibrationManager.h"

#include <algorithm>
#include <charconv>
#include <glm/gtc/quaternion.hpp>

namespace lr {

namespace {

// The shortest decimal that reads back as the same float: 1.76, -6.5, 11.
std::string PlainDecimal(float value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace

void Enemy::OnSceneStart() {
    timeBombSpawn = timeBombSpawnDefault = timeBetweenThrowingBombs;
    player = world().FindFirst<LaneRunner>();
    follower = gameObject().GetComponentInParent<SplineFollower>();
    SetMarkerColor(kMarkerWhite);
    src = gameObject().GetComponent<AudioSource>();
    if (!player)
        Report("no rider in the scene to chase; it keeps its speed");
    if (!follower)
        Report("no spline follower on it or above it; it cannot ride the road");

    StartRoutine(Turning()); // its first step picks the lane the log line shows
    if (spawnBombs)
        StartRoutine(SpawnBombs());
    world().log().Write("Current enemy offset: " + PlainDecimal(currentOffset));
    defaultBoostTime = boostTime;
    if (follower)
        follower->onEndReached.Connect(*this, &Enemy::MoveToNextSpline);
}

void Enemy::OnFrame() {
    if (isDestroyed && !enemyDying)
        StartRoutine(EnemyDie()); // its first step sets enemyDying

    const float dt = world().clock().deltaTime();
    if (isBoosting) {
        boostTime -= dt;
        if (boostTime <= 0.0f) {
            isBoosting = false;
            boostTime = defaultBoostTime;
        }
    }
    if (spawnBombs)
        BombCountdown();
    SetMarkerColor(inTarget ? kMarkerGreen : kMarkerWhite);

    if (LaneRunner* rider = player.get()) {
        difference = transform().position() - rider->transform().position();
        distanceBetweenOnZ = std::abs(difference.z);
        CheckDistanceBetween();
    }
    MoveToOffset(currentOffset);
}

void Enemy::CheckDistanceBetween() {
    SplineFollower* ride = follower.get();
    if (!ride)
        return;
    if (!isBoosting) {
        const float d = distanceBetweenOnZ;
        if (d > farDistance) {
            ride->followSpeed = minSpeed;
        } else if (d < nearDistance) {
            ride->followSpeed = maxSpeed;
        } else {
            ride->followSpeed = defaultSpeed;
        }
    }
    // Behind the rider: the distance rules above still ran on the absolute distance; the boost overrides them.
    if (difference.z < 0.0f && !isBoosting)
        Boost();
}

void Enemy::Boost() {
    isBoosting = true;
    if (follower)
        follower->followSpeed = boostSpeed;
}

void Enemy::MoveToOffset(float offset) {
    Transform& own = transform();
    // Not scaled by the frame time: the share of the gap closed is per frame.
    const glm::vec3 p = own.position();
    const glm::vec3 moved = glm::mix(p, glm::vec3(offset, p.y, p.z), std::clamp(horizontalSpeed, 0.0f, 1.0f));
    own.SetPosition(moved);

    const glm::quat from = own.rotation();
    own.LookAt(glm::vec3(offset, moved.y, moved.z + kLookAhead));
    const glm::quat facing = own.rotation();
    own.SetRotation(Blend::Rotation(from, facing, rotationSpeed * world().clock().deltaTime()));
}

void Enemy::SetMarkerColor(glm::vec4 color) {
    if (targetImage)
        targetImage->color = color;
}

void Enemy::SetMarkerPicture(const std::string& picture) {
    if (targetImage)
        targetImage->sprite = picture;
}

void Enemy::BombCountdown() {
    timeBombSpawn -= world().clock().deltaTime();
    if (timeBombSpawn <= bombWarningSeconds)
        SetMarkerPicture(bomb);
    if (timeBombSpawn <= 0.0f) {
        // One cycle of the volley routine: the long wait and the two gaps inside the volley.
        timeBombSpawn = timeBombSpawnDefault + 2.0f * timeBetweenBombsSpawn;
        SetMarkerPicture(target);
    }
}

Routine Enemy::Turning() {
    while (!enemyDying) {
        currentOffset = offsets[static_cast<size_t>(world().random().Range(0, static_cast<int>(offsets.size())))];
        co_await Wait::GameSeconds(world().random().Range(2, 4));
    }
}

void Enemy::MoveToNextSpline() {
    world().log().Write("Go To next Spline");
    // The enemy never lays road: the rider's hand-overs keep it laid. It goes on along the road, onto the path after
    // its own; on the last one laid it waits at the end until the rider's next hand-over lays another.
    Ref<SplinePath> finished = follower ? follower->spline.get() : nullptr;
    if (SplinePath* next = PathAfterOwn(); next && follower)
        follower->spline = next;
    StartRoutine(SetFollowerToNewSpline(finished));
}

SplinePath* Enemy::PathAfterOwn() const {
    auto* road = world().Singleton<ChunkGenerator>();
    if (!road || !follower)
        return nullptr;
    const std::vector<Ref<SplinePath>>& paths = road->chunkComputers;
    auto own = std::find_if(paths.begin(), paths.end(),
                            [&](const Ref<SplinePath>& path) { return path.get() == follower->spline.get(); });
    if (own == paths.end())
        return paths.size() >= 2 ? paths[1].get() : nullptr; // lost its path: back onto the one after the rider's
    return own + 1 != paths.end() ? (own + 1)->get() : nullptr;
}

Routine Enemy::SetFollowerToNewSpline(Ref<SplinePath> finished) {
    while (follower && follower->spline.get() == finished.get()) {
        co_await Wait::NextFrame();
        if (SplinePath* next = PathAfterOwn(); next && follower)
            follower->spline = next;
    }
    co_await Wait::EndOfFrame();
    if (follower)
        follower->SetPercent(0.0, false, false);
}

Routine Enemy::SpawnBombs() {
    // Dying is only looked at before the long wait: a volley under way goes on until the enemy is removed.
    while (!enemyDying) {
        co_await Wait::GameSeconds(timeBetweenThrowingBombs);
        ThrowBomb();
        co_await Wait::GameSeconds(timeBetweenBombsSpawn);
        ThrowBomb();
        co_await Wait::GameSeconds(timeBetweenBombsSpawn);
        ThrowBomb();
    }
}

void Enemy::ThrowBomb() {
    if (!bombPrefab || !bombSpawnPostion) {
        Report("bombPrefab and bombSpawnPostion must both be set to throw a bomb");
        return;
    }
    GameObject* copy = world().Instantiate(*bombPrefab, bombSpawnPostion->position(), glm::quat(1, 0, 0, 0));
    // A plain force for one physics step, not an impulse: how far it flies depends on the bomb's mass.
    if (auto* body = copy->GetComponent<Rigidbody>())
        body->AddForce(-transform().forward() * bombForce, ForceMode::Force);
    world().Destroy(copy, bombLifeSeconds);
}

Routine Enemy::EnemyDie() {
    enemyDying = true; // the lane routine ends at its next wake-up
    if (AudioSource* sound = src.get()) {
        sound->pitch = world().random().Range(0.9f, 1.1f);
        sound->Play();
    }

    auto* controller = world().Singleton<GameController>();
    // Held as handles: the sequence outlives frames, and the scene may be replaced meanwhile.
    Ref<UIManager> screens(world().Singleton<UIManager>());
    Ref<LaneRunner> rider(controller ? controller->laneRunner.get() : player.get());
    GameObject* phrase = nullptr;
    if (screens && !screens->hitPhrases.empty()) {
        int ranPhrase = world().random().Range(0, static_cast<int>(screens->hitPhrases.size()));
        phrase = screens->hitPhrases[static_cast<size_t>(ranPhrase)].get();
    }
    Ref<GameObject> shownPhrase(phrase);
    if (phrase)
        phrase->SetActive(true);
    if (rider)
        rider->isStunned = true;

    if (explosionParticle) {
        GameObject* blast =
            world().Instantiate(*explosionParticle, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        world().Destroy(blast, kExplosionSeconds);
    }
    if (rider && rider->ImmortalSphereRenderer)
        rider->ImmortalSphereRenderer->transform().SetLocalScale(glm::vec3(kRiderSphereScale));
    if (auto* marker = gameObject().GetComponentInChildren<SpriteRenderer>())
        marker->SetEnabled(false);

    // Let go of the body: it tumbles under its own physics from here on.
    Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    if (body) {
        body->constraints = Freeze::None;
        body->useGravity = true;
    }
    if (auto* vibration = world().Singleton<VibrationManager>())
        vibration->VibratePeek();
    if (body) {
        body->AddForce(transform().up() * kDeathForce, ForceMode::Force);
        body->AddTorque(transform().forward() * kDeathTorque, ForceMode::Force);
    }
    if (auto* zone = gameObject().GetComponentInChildren<EnemyDamageCollider>())
        zone->gameObject().SetActive(false);
    if (follower)
        follower->SetEnabled(false);

    // The camera pulls back for the slow motion and comes back after it; only its z is put back.
    Ref<Camera> camera(Camera::Main(world()));
    TweenSystem& tweens = world().System<TweenSystem>();
    float defaultZPos = 0.0f;
    if (camera) {
        Transform& view = camera->transform();
        defaultZPos = view.localPosition().z;
        glm::vec3 back = view.localPosition();
        back.z -= kCameraPullBack;
        tweens.LocalMoveTo(view, back, kCameraMoveSeconds, false);
    }
    GameClock& clock = world().clock();
    clock.SetTimeScale(kSlowMotionScale);
    clock.SetFixedDeltaTime(kSlowMotionScale * GameClock::kDefaultFixedDeltaTime);
    // Real seconds: the sequence keeps its length in slow motion and even while the game is paused.
    co_await Wait::RealSeconds(kSlowMotionRealSeconds);

    if (camera) {
        Transform& view = camera->transform();
        glm::vec3 home = view.localPosition();
        home.z = defaultZPos;
        tweens.LocalMoveTo(view, home, kCameraMoveSeconds, false);
    }
    co_await Wait::RealSeconds(kCameraReturnRealSeconds);

    // A pause that came during the slow motion holds: the game stays stopped, with the rider stunned, until the
    // pause screen's resume runs it again.
    const bool paused = screens && screens->pauseUI && screens->pauseUI->activeInHierarchy();
    clock.SetTimeScale(paused ? 0.0f : 1.0f);
    clock.SetFixedDeltaTime(GameClock::kDefaultFixedDeltaTime);

    // Removed at the end of this frame; the spawner may put the next enemy in its place at once, and the steps
    // after it still run.
    if (auto* spawner = world().Singleton<EnemySpawner>()) {
        if (spawner->currentEnemy)
            world().Destroy(spawner->currentEnemy.get());
        spawner->OnEnemyDestroy();
    } else {
        Report("no enemy spawner in the scene to tell of the death");
        world().Destroy(&transform().root().gameObject());
    }

    if (GameObject* shown = shownPhrase.get())
        shown->SetActive(false);
    if (LaneRunner* stunned = rider.get()) {
        stunned->isStunned = paused;
        stunned->tempImmortal = false;
        if (stunned->anim)
            stunned->anim->SetTrigger("on");
    }
}

Routine Enemy::Targeting() {
    inTarget = true;
    SetMarkerColor(kMarkerGreen);
    co_await Wait::GameSeconds(0.5);
    inTarget = false;
    world().log().Write("Enemy Died");
    StartRoutine(EnemyDie());
}

} // namespace lr
