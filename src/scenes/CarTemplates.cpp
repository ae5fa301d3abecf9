#include "scenes/CarTemplates.h"

#include "platform/core/World.h"
#include "platform/media/EffectEmitter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "road/CarCollision.h"
#include "road/SpawnedCar.h"
#include "scenes/SceneTuning.h"

namespace lr {

namespace {

struct CarLook {
    const char* name;
    glm::vec4 body;
    glm::vec3 size;
    float speedFactor; // of the level's car speed, so that traffic does not move as one block
};

const CarLook kCars[] = {
    {"CarRed", {0.86f, 0.16f, 0.16f, 1.0f}, SceneTuning::kCarSize, 1.0f},
    {"CarBlue", {0.16f, 0.36f, 0.86f, 1.0f}, SceneTuning::kCarSize, 1.1f},
    {"CarYellow", {0.96f, 0.78f, 0.12f, 1.0f}, SceneTuning::kCarSize, 0.9f},
    {"CarWhite", {0.93f, 0.93f, 0.93f, 1.0f}, SceneTuning::kCarSize, 1.05f},
    {"VanGreen", {0.18f, 0.58f, 0.30f, 1.0f}, {2.2f, 1.8f, 5.2f}, 0.85f},
};

} // namespace

std::vector<GameObject*> CarTemplates::Make(World& world, const GameTuning& tuning, const LevelSettings& level) {
    // The flash and sparks where something hits a car; shown by the car's collision for a moment.
    GameObject* hit = world.CreateTemplate("CarHit");
    hit->AddComponent<EffectEmitter>("sparks", glm::vec4(1.0f, 0.8f, 0.35f, 1.0f), SceneTuning::kCarHitEffectSize,
                                     CarCollision::kHitEffectSeconds);
    hit->SetActive(false); // the car's collision switches each copy on

    std::vector<GameObject*> cars;
    for (const CarLook& look : kCars) {
        GameObject* car = world.CreateTemplate(look.name);
        auto* follower = car->AddComponent<SplineFollower>();
        follower->followSpeed = level.carSpeed * look.speedFactor;
        // A car that reaches an end of its chunk stays there. Coming back in at the other end would put it back on
        // the road out of nowhere, often just ahead of the rider: the far end of its own chunk for an oncoming car,
        // the start of the chunk ahead for one that rides the rider's way.
        follower->wrapMode = SplineFollower::WrapMode::Default;

        GameObject* model = world.CreateObject("GameModel", &car->transform());
        model->transform().SetLocalPosition({0.0f, SceneTuning::kCarBodyHeight + (look.size.y - 1.3f) / 2.0f, 0.0f});
        model->AddComponent<BoxCollider>(look.size);
        auto* body = model->AddComponent<Rigidbody>();
        body->isKinematic = true; // until a hit knocks it out of the traffic; then it falls and tumbles
        body->useGravity = true;
        body->mass = tuning.traffic.carMass;
        model->AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveKind::Box, look.size), look.body);

        GameObject* cabin = world.CreateObject("Cabin", &model->transform());
        cabin->transform().SetLocalPosition({0.0f, look.size.y * 0.5f + 0.3f, -0.2f * look.size.z});
        cabin->AddComponent<MeshRenderer>(
            Mesh::Primitive(PrimitiveKind::Box, {look.size.x * 0.85f, 0.6f, look.size.z * 0.45f}),
            glm::vec4(0.15f, 0.2f, 0.28f, 1.0f));

        // Its shadow goes out when it is knocked out: it would tumble along with the car.
        GameObject* shadow = world.CreateObject("Shadow", &model->transform());
        shadow->transform().SetLocalPosition({0.0f, 0.03f - model->transform().localPosition().y, 0.0f});
        shadow->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        shadow->AddComponent<SpriteRenderer>("shadow", glm::vec2(look.size.x * 1.2f, look.size.z * 1.15f),
                                             glm::vec4(0.0f, 0.0f, 0.0f, 0.35f));

        auto* collision = model->AddComponent<CarCollision>();
        collision->torquePower = tuning.traffic.hitTorque;
        collision->hitParticle = hit;

        car->AddComponent<SpawnedCar>()->GameModel = model;
        cars.push_back(car);
    }
    return cars;
}

} // namespace lr
