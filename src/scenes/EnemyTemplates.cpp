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
#include "scenes/SceneTuning.h"
#include "scenes/SoundBank.h"

#include <string>

namespace lr {

namespace {

using T = SceneTuning;

const glm::vec4 kBlack(0.07f, 0.07f, 0.09f, 1.0f);
const glm::vec4 kTyre(0.1f, 0.1f, 0.11f, 1.0f);
const glm::vec4 kGlowRed(1.0f, 0.1f, 0.08f, 1.0f);
const glm::vec4 kSteel(0.45f, 0.47f, 0.52f, 1.0f);

GameObject* Part(World& world, const std::string& name, GameObject& parent, glm::vec3 position,
                 glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* part = world.CreateObject(name, &parent.transform());
    part->transform().SetLocalPosition(position);
    part->transform().SetLocalEulerAngles(euler);
    return part;
}

void Shape(World& world, const std::string& name, GameObject& parent, PrimitiveKind kind, glm::vec3 size,
           glm::vec4 color, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
    Part(world, name, parent, position, euler)->AddComponent<MeshRenderer>(Mesh::Primitive(kind, size), color);
}

void Wheels(World& world, GameObject& model, glm::vec3 size, float track, float front, float back) {
    int n = 0;
    for (float z : {front, back}) {
        for (float x : {-track, track})
            Shape(world, "Wheel" + std::to_string(n++), model, PrimitiveKind::Cylinder, size, kTyre, {x, size.x / 2, z},
                  {0, 0, 90});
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
    void (*build)(World& world, GameObject& model);
};

// A low black car with a red stripe, a red light bar and glowing red tail slits.
void Interceptor(World& world, GameObject& model) {
    const glm::vec4 red(0.75f, 0.05f, 0.07f, 1.0f);
    Shape(world, "Hull", model, PrimitiveKind::Box, {2.2f, 0.8f, 4.4f}, kBlack, {0, 0.75f, 0});
    Shape(world, "Cabin", model, PrimitiveKind::Box, {1.8f, 0.55f, 2.0f}, glm::vec4(0.16f, 0.02f, 0.04f, 1),
          {0, 1.4f, -0.4f});
    Shape(world, "Stripe", model, PrimitiveKind::Box, {0.5f, 0.05f, 4.45f}, red, {0, 1.18f, 0});
    Shape(world, "Spoiler", model, PrimitiveKind::Box, {2.3f, 0.12f, 0.5f}, red, {0, 1.45f, -2.05f});
    for (float x : {-0.95f, 0.95f})
        Shape(world, x < 0 ? "SpoilerPostL" : "SpoilerPostR", model, PrimitiveKind::Box, {0.1f, 0.35f, 0.1f}, kBlack,
              {x, 1.25f, -2.05f});
    Shape(world, "LightBar", model, PrimitiveKind::Box, {1.2f, 0.15f, 0.25f}, kGlowRed, {0, 1.75f, -0.2f});
    for (float x : {-0.7f, 0.7f})
        Shape(world, x < 0 ? "TailL" : "TailR", model, PrimitiveKind::Box, {0.6f, 0.14f, 0.05f}, kGlowRed,
              {x, 0.95f, -2.21f});
    for (float x : {-0.6f, -0.2f, 0.2f, 0.6f})
        Shape(world, "Spike" + std::to_string(int((x + 1.0f) * 10.0f)), model, PrimitiveKind::Box, {0.12f, 0.12f, 0.5f},
              kSteel, {x, 0.5f, -2.4f});
    Wheels(world, model, {0.75f, 0.35f, 0.75f}, 1.05f, 1.4f, -1.4f);
}

// A tall purple armoured truck with a hazard-striped tailgate and a launcher tube over it aimed backward.
void Marauder(World& world, GameObject& model) {
    const glm::vec4 purple(0.3f, 0.1f, 0.38f, 1.0f);
    const glm::vec4 hazard(0.98f, 0.78f, 0.05f, 1.0f);
    Shape(world, "Hull", model, PrimitiveKind::Box, {2.5f, 1.5f, 5.0f}, purple, {0, 1.2f, 0});
    Shape(world, "Cab", model, PrimitiveKind::Box, {2.3f, 0.8f, 1.6f}, kBlack, {0, 2.3f, 1.5f});
    Shape(world, "Armour", model, PrimitiveKind::Box, {2.6f, 0.25f, 5.1f}, kSteel, {0, 0.55f, 0});
    for (int i = 0; i < 4; ++i)
        Shape(world, "Hazard" + std::to_string(i), model, PrimitiveKind::Box, {0.45f, 1.2f, 0.05f},
              i % 2 == 0 ? hazard : kBlack, {-0.9f + 0.6f * static_cast<float>(i), 1.2f, -2.53f}, {0, 0, 30});
    Shape(world, "Launcher", model, PrimitiveKind::Cylinder, {0.6f, 1.8f, 0.6f}, kBlack, {0, 2.35f, -1.0f},
          {-75, 0, 0});
    Shape(world, "LauncherMouth", model, PrimitiveKind::Cylinder, {0.5f, 0.05f, 0.5f}, kGlowRed, {0, 2.12f, -1.87f},
          {-75, 0, 0});
    for (float x : {-0.85f, 0.85f})
        Shape(world, x < 0 ? "EyeL" : "EyeR", model, PrimitiveKind::Box, {0.35f, 0.2f, 0.05f}, kGlowRed,
              {x, 1.75f, -2.54f});
    Wheels(world, model, {1.0f, 0.45f, 1.0f}, 1.2f, 1.6f, -1.6f);
}

const EnemyLook kLooks[] = {
    {"Interceptor", {2.2f, 1.5f, 4.4f}, Interceptor},
    {"Marauder", {2.5f, 2.4f, 5.0f}, Marauder},
};

} // namespace

GameObject* EnemyTemplates::MakeBomb(World& world, const GameTuning::Enemies& tuning) {
    GameObject* bomb = world.CreateTemplate("Bomb");
    bomb->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveKind::Sphere, glm::vec3(2.0f * tuning.bombRadius)),
                                     glm::vec4(0.12f, 0.1f, 0.1f, 1.0f));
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
        look.build(world, *model);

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
