#include "scenes/EnemyTemplates.h"

#include "enemy/Bomb.h"
#include "enemy/Enemy.h"
#include "enemy/EnemyDamageCollider.h"
#include "platform/core/Lifetime.h"
#include "platform/core/World.h"
#include "platform/media/AudioSource.h"
#include "platform/media/EffectEmitter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/spline/SplineFollower.h"
#include "scenes/LowPolyModel.h"
#include "scenes/SceneTuning.h"
#include "scenes/SoundBank.h"
#include "scenes/VehicleParts.h"

#include <initializer_list>
#include <string>

namespace lr {

namespace {

using T = SceneTuning;

using M = LowPolyModel;
using P = VehicleParts;

const glm::vec4 kBlack(0.07f, 0.07f, 0.09f, 1.0f);
const glm::vec4 kGlowRed(1.0f, 0.12f, 0.08f, 2.0f); // lamps that burn red, day and night
const glm::vec4 kSteel(0.45f, 0.47f, 0.52f, 1.0f);

GameObject* Part(World& world, const std::string& name, GameObject& parent, glm::vec3 position,
                 glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* part = world.CreateObject(name, &parent.transform());
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalEulerAngles(euler);
    return part;
}

// Wheels on axles at `axles` (z), `track` out from the middle each side, `radius` round and `width` wide.
void Wheels(World& world, GameObject& model, std::initializer_list<float> axles, float track, float radius,
            float width) {
    int n = 0;
    for (float z : axles) {
        for (float x : {-track, track})
            VehicleParts::Wheel(world, model, "Wheel" + std::to_string(n++), {x, radius, z}, radius, width);
    }
}

GameObject* Explosion(World& world, const char* name, glm::vec4 color, float size, float seconds) {
    GameObject* explosion = world.CreateTemplate(name);
    explosion->AddComponent<EffectEmitter>("explosion", color, size, seconds);
    // It removes itself once its effect has played.
    explosion->AddComponent<Lifetime>(seconds);
    return explosion;
}

// What tells the enemies apart: the model under the root and the size of the body that carries it.
struct EnemyLook {
    const char* name;
    glm::vec3 body; // the collider round the model
    Mesh (*hull)();
    void (*wheels)(World& world, GameObject& model);
};

// A low black wedge of a car with red racing stripes, a red-tinted canopy, a wing over the tail, a red light bar,
// burning tail slits and exhausts, and steel spikes out of its rear bumper.
Mesh InterceptorHull() {
    const glm::vec4 red(0.78f, 0.05f, 0.07f, 1.0f);
    M hull;
    hull.Tapered(M::At({0.0f, 0.66f, -0.2f}), {2.2f, 0.72f, 4.0f}, {2.0f, 3.4f}, -0.2f, kBlack);
    hull.Tapered(M::At({0.0f, 0.56f, 2.0f}), {2.1f, 0.52f, 0.8f}, {1.9f, 0.24f}, -0.28f, kBlack); // the nose
    for (float x : {-0.36f, 0.36f}) {
        hull.Box(M::At({x, 1.03f, -0.4f}), {0.22f, 0.02f, 3.0f}, red);
        hull.Beam({x, 0.84f, 1.74f}, {x, 0.56f, 2.35f}, {0.22f, 0.02f}, red);
    }
    hull.Tapered(M::At({0.0f, 1.26f, -0.5f}), {1.5f, 0.46f, 1.8f}, {1.1f, 0.9f}, -0.2f,
                 glm::vec4(0.28f, 0.03f, 0.06f, 1.0f));
    hull.Box(M::At({0.0f, 1.55f, -0.55f}), {0.9f, 0.1f, 0.2f}, kGlowRed); // the light bar
    // The wing on its posts.
    hull.Box(M::At({0.0f, 1.5f, -2.05f}, {-6.0f, 0.0f, 0.0f}), {2.3f, 0.08f, 0.5f}, red);
    for (float x : {-0.8f, 0.8f})
        hull.Beam({x, 1.02f, -1.95f}, {x, 1.47f, -2.05f}, {0.08f, 0.1f}, kBlack);
    // The tail: slits of light, two exhausts and a row of spikes.
    for (float x : {-0.66f, 0.66f}) {
        hull.Box(M::At({x, 0.86f, -2.21f}), {0.6f, 0.1f, 0.03f}, kGlowRed);
        hull.Tube({x * 0.5f, 0.42f, -2.1f}, {x * 0.5f, 0.42f, -2.4f}, 0.09f, 6, P::kChrome,
                  glm::vec4(1.0f, 0.45f, 0.1f, 2.0f));
    }
    for (float x : {-0.9f, -0.45f, 0.45f, 0.9f})
        hull.Beam({x, 0.52f, -2.15f}, {x, 0.52f, -2.7f}, {0.08f, 0.08f}, kSteel);
    // Blades along the sills.
    for (float x : {-1.12f, 1.12f})
        hull.Beam({x, 0.42f, 0.9f}, {x, 0.42f, -1.0f}, {0.06f, 0.12f}, kSteel);
    // Red eyes at the front.
    for (float x : {-0.62f, 0.62f})
        hull.Box(M::At({x, 0.68f, 2.38f}), {0.34f, 0.08f, 0.03f}, kGlowRed);
    return hull.Take();
}

void InterceptorWheels(World& world, GameObject& model) {
    Wheels(world, model, {1.45f, -1.35f}, 1.0f, 0.4f, 0.36f);
}

// A tall purple armoured truck on three axles: a steel ram at the front, plates along its sides, a slit of a
// windscreen, a launcher on the roof aimed backward, red eyes and a hazard-striped tailgate facing the rider.
Mesh MarauderHull() {
    const glm::vec4 purple(0.32f, 0.1f, 0.4f, 1.0f);
    const glm::vec4 hazard(0.98f, 0.78f, 0.05f, 1.0f);
    M hull;
    hull.Box(M::At({0.0f, 0.72f, 0.0f}), {2.3f, 0.36f, 5.0f}, kBlack); // the chassis
    hull.Tapered(M::At({0.0f, 1.5f, -0.45f}), {2.5f, 1.2f, 4.0f}, {2.2f, 3.7f}, 0.0f, purple);
    hull.Tapered(M::At({0.0f, 1.55f, 1.85f}), {2.4f, 1.3f, 1.3f}, {2.1f, 0.9f}, -0.2f, purple); // the cab
    hull.Box(M::At({0.0f, 1.9f, 2.4f}, {-18.0f, 0.0f, 0.0f}), {1.7f, 0.22f, 0.04f}, P::kGlass);
    hull.Box(M::At({0.0f, 0.85f, 2.62f}), {2.5f, 0.5f, 0.2f}, kSteel); // the ram
    for (float x : {-0.8f, 0.0f, 0.8f})
        hull.Box(M::At({x, 1.15f, 2.6f}), {0.12f, 0.7f, 0.12f}, kSteel);
    for (float side : {-1.0f, 1.0f}) {
        hull.Box(M::At({side * 1.27f, 1.25f, -0.45f}), {0.06f, 0.55f, 3.7f}, kSteel);
        for (float z : {-1.9f, -0.45f, 1.0f})
            hull.Box(M::At({side * 1.31f, 1.25f, z}), {0.04f, 0.12f, 0.12f}, kBlack); // rivets
    }
    // The launcher on a turret, aimed up and back, its mouth aglow.
    hull.Box(M::At({0.0f, 2.2f, -0.6f}), {1.0f, 0.2f, 1.0f}, kBlack);
    hull.Tube({0.0f, 2.3f, -0.1f}, {0.0f, 2.75f, -1.9f}, 0.3f, 8, kBlack, kGlowRed);
    // The back, facing the rider: hazard stripes on the tailgate and two red eyes over it.
    for (int i = 0; i < 5; ++i)
        hull.Box(M::At({-1.0f + 0.5f * static_cast<float>(i), 1.25f, -2.46f}, {0.0f, 0.0f, 30.0f}),
                 {0.28f, 0.9f, 0.04f}, i % 2 == 0 ? hazard : kBlack);
    for (float x : {-0.85f, 0.85f})
        hull.Box(M::At({x, 1.95f, -2.46f}), {0.35f, 0.16f, 0.04f}, kGlowRed);
    return hull.Take();
}

void MarauderWheels(World& world, GameObject& model) {
    Wheels(world, model, {1.6f, -0.6f, -1.75f}, 1.12f, 0.52f, 0.46f);
}

const EnemyLook kLooks[] = {
    {"Interceptor", {2.2f, 1.5f, 4.4f}, InterceptorHull, InterceptorWheels},
    {"Marauder", {2.5f, 2.4f, 5.0f}, MarauderHull, MarauderWheels},
};

// The same in every level: made once and shared by every copy.
const Mesh& HullOf(const EnemyLook& look) {
    static const std::vector<Mesh> hulls = [] {
        std::vector<Mesh> made;
        for (const EnemyLook& enemy : kLooks)
            made.push_back(enemy.hull());
        return made;
    }();
    return hulls[static_cast<size_t>(&look - kLooks)];
}

// A bomb of `radius`: a round black shell with a cap and a short fuse whose tip burns.
Mesh BombShell(float radius) {
    M bomb;
    bomb.SmoothBall(glm::vec3(0.0f), radius, 8, 14, glm::vec4(0.12f, 0.1f, 0.11f, 1.0f));
    const float top = radius;
    bomb.Tube({0.0f, top * 0.8f, 0.0f}, {0.0f, top * 1.1f, 0.0f}, top * 0.3f, 8, kSteel);
    bomb.Beam({0.0f, top * 1.1f, 0.0f}, {0.0f, top * 1.45f, -top * 0.2f}, {0.05f, 0.05f},
              glm::vec4(0.75f, 0.65f, 0.45f, 1.0f));
    bomb.Box(M::At({0.0f, top * 1.48f, -top * 0.22f}), glm::vec3(0.09f), glm::vec4(1.0f, 0.6f, 0.15f, 2.0f));
    return bomb.Take();
}

} // namespace

GameObject* EnemyTemplates::MakeBomb(World& world, const GameTuning::Enemies& tuning) {
    GameObject* bomb = world.CreateTemplate("Bomb");
    bomb->AddComponent<MeshRenderer>(BombShell(tuning.bombRadius));
    bomb->AddComponent<SphereCollider>(tuning.bombRadius);
    auto* body = bomb->AddComponent<Rigidbody>();
    body->mass = tuning.bombMass;
    bomb->AddComponent<AudioSource>(SoundBank::BombBlast());
    bomb->AddComponent<Bomb>()->explosionParticle =
        Explosion(world, "BombExplosion", glm::vec4(1.0f, 0.45f, 0.1f, 1.0f), 4.0f, tuning.bombExplosionSeconds);
    return bomb;
}

std::vector<GameObject*> EnemyTemplates::Make(World& world, const GameTuning& game, const LevelSettings& level) {
    GameObject* bomb = MakeBomb(world, game.enemies);
    GameObject* blast = Explosion(world, "EnemyExplosion", glm::vec4(1.0f, 0.5f, 0.12f, 1.0f), T::kEnemyExplosionSize,
                                  Enemy::kExplosionSeconds);
    const EnemySettings& tuning = level.enemy;

    std::vector<GameObject*> enemies;
    for (const EnemyLook& look : kLooks) {
        GameObject* root = world.CreateTemplate(look.name);
        root->SetActive(false); // the spawner switches its copy on once it is set up

        auto* follower = root->AddComponent<SplineFollower>();
        // The enemy moves itself across the road and turns itself; the path only carries it along and over hills.
        follower->applyPositionX = false;
        follower->applyRotation = false;
        follower->wrapMode = SplineFollower::WrapMode::Default;

        auto* body = root->AddComponent<Rigidbody>();
        body->mass = game.enemies.mass;
        body->useGravity = false;
        body->constraints = Freeze::All; // ridden by its follower until its death lets it go
        root->AddComponent<BoxCollider>(look.body, glm::vec3(0.0f, look.body.y / 2.0f + 0.15f, 0.0f));
        root->AddComponent<AudioSource>(SoundBank::EnemyDeath());

        // The marker comes first below the root: it is the enemy's first sprite.
        GameObject* marker = Part(world, "Marker", *root, {0.0f, T::kEnemyMarkerHeight + look.body.y - 1.5f, 0.0f});
        auto* markerSprite = marker->AddComponent<SpriteRenderer>("target", glm::vec2(T::kEnemyMarkerSize));

        GameObject* model = Part(world, "Model", *root, glm::vec3(0.0f));
        model->AddComponent<MeshRenderer>(HullOf(look));
        look.wheels(world, *model);

        GameObject* zone =
            Part(world, "DamageZone", *root, {0.0f, game.enemies.damageZone.y / 2.0f, -game.enemies.damageZoneBack});
        zone->AddComponent<BoxCollider>(game.enemies.damageZone)->isTrigger = true;
        auto* damage = zone->AddComponent<EnemyDamageCollider>();

        GameObject* bombPoint = Part(world, "BombSpawnPoint", *root, {0.0f, 1.2f, -(look.body.z / 2.0f + 1.2f)});

        auto* enemy = root->AddComponent<Enemy>();
        enemy->explosionParticle = blast;
        enemy->bombPrefab = bomb;
        enemy->bombSpawnPostion = &bombPoint->transform();
        enemy->timeBetweenBombsSpawn = tuning.timeBetweenBombsSpawn;
        enemy->timeBetweenThrowingBombs = tuning.timeBetweenThrowingBombs;
        enemy->horizontalSpeed = tuning.horizontalSpeed;
        enemy->rotationSpeed = tuning.rotationSpeed;
        enemy->minSpeed = tuning.minSpeed;
        enemy->defaultSpeed = tuning.defaultSpeed;
        enemy->maxSpeed = tuning.maxSpeed;
        enemy->boostTime = tuning.boostTime;
        enemy->farDistance = game.enemies.farDistance;
        enemy->nearDistance = game.enemies.nearDistance;
        enemy->boostSpeed = game.enemies.boostSpeed;
        enemy->bombWarningSeconds = game.enemies.bombWarningSeconds;
        enemy->bombForce = game.enemies.bombForce;
        enemy->bombLifeSeconds = game.enemies.bombLifeSeconds;
        enemy->targetImage = markerSprite;
        enemy->target = "target";
        enemy->bomb = "bomb";
        damage->enemy = enemy;
        enemies.push_back(root);
    }
    return enemies;
}

} // namespace lr
