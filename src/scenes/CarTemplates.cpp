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
#include "scenes/LowPolyModel.h"
#include "scenes/SceneTuning.h"
#include "scenes/VehicleParts.h"

#include <string>
#include <vector>

namespace lr {

namespace {

using M = LowPolyModel;
using P = VehicleParts;

// A car's model is built in the space of its body (GameModel), whose origin is the middle of its collider; the
// road lies `ground` below it. Heights below are from the road, lengths from the middle of the car.
struct Build {
    M& model;
    float ground;
    glm::vec4 paint;
    bool plain; // far off: the body, the glass and the lamps, without the trim

    glm::mat4 At(float x, float y, float z, glm::vec3 euler = glm::vec3(0.0f)) const {
        return M::At({x, ground + y, z}, euler);
    }
    // The lower body from `bottom` to `top`, `width` wide and `length` long, a little rounded in at the top.
    void Hull(float width, float bottom, float top, float length, float z = 0.0f) const {
        model.Tapered(At(0.0f, (bottom + top) / 2.0f, z), {width, top - bottom, length},
                      {width - 0.12f, length - 0.16f}, 0.0f, paint);
    }
    // Glass all round from `bottom` to `top` with a roof on it and a pillar each side between the windows:
    // `base` the glass's length at its foot, `roof` at the top, `rake` moves the roof back.
    void Cabin(float width, float bottom, float top, float base, float roof, float z, float rake) const {
        const float height = top - bottom;
        model.Tapered(At(0.0f, bottom + height / 2.0f, z), {width, height, base}, {width - 0.3f, roof}, rake,
                      P::kGlass);
        if (plain)
            return;
        model.Box(At(0.0f, top + 0.03f, z + rake), {width - 0.26f, 0.07f, roof + 0.06f}, paint);
        for (float side : {-1.0f, 1.0f})
            model.Beam({side * (width / 2.0f - 0.06f), ground + bottom, z + rake * 0.5f},
                       {side * (width / 2.0f - 0.14f), ground + top, z + rake}, {0.08f, 0.14f}, paint);
    }
    // Bumpers, lamps and the grille at both ends: `front` and `back` the ends' z, `y` the lamps' height.
    void Ends(float width, float front, float back, float y, float bumper = 0.42f) const {
        for (float z : {front, back}) {
            const float out = z > 0.0f ? 1.0f : -1.0f;
            if (!plain)
                model.Box(At(0.0f, bumper, z + out * 0.05f), {width + 0.02f, 0.2f, 0.16f}, P::kTrim);
            for (float side : {-1.0f, 1.0f})
                model.Box(At(side * (width / 2.0f - 0.28f), y, z + out * 0.01f), {0.38f, 0.14f, 0.06f},
                          z > 0.0f ? P::kHeadlight : P::kTaillight);
        }
        if (!plain)
            model.Box(At(0.0f, y - 0.02f, front + 0.01f), {width - 1.2f, 0.18f, 0.05f}, P::kTrim);
    }
};

void Sedan(M& model, float ground, glm::vec4 paint, bool plain) {
    Build car{model, ground, paint, plain};
    car.Hull(2.0f, 0.3f, 0.95f, 4.2f);
    car.Cabin(1.86f, 0.95f, 1.5f, 2.2f, 1.25f, -0.25f, -0.1f);
    car.Ends(2.0f, 2.1f, -2.1f, 0.78f);
}

void Hatchback(M& model, float ground, glm::vec4 paint, bool plain) {
    Build car{model, ground, paint, plain};
    car.Hull(1.9f, 0.3f, 0.92f, 4.0f);
    car.Cabin(1.78f, 0.92f, 1.5f, 2.5f, 1.5f, -0.6f, -0.25f);
    car.Ends(1.9f, 2.0f, -2.0f, 0.76f);
}

void Suv(M& model, float ground, glm::vec4 paint, bool plain) {
    Build car{model, ground, paint, plain};
    car.Hull(2.1f, 0.38f, 1.12f, 4.3f);
    car.Cabin(2.0f, 1.12f, 1.78f, 2.8f, 2.2f, -0.4f, -0.15f);
    car.Ends(2.1f, 2.15f, -2.15f, 0.92f, 0.5f);
    if (plain)
        return;
    // The roof rails.
    for (float x : {-0.72f, 0.72f})
        model.Box(car.At(x, 1.87f, -0.6f), {0.06f, 0.06f, 2.1f}, P::kTrim);
    // The spare wheel on the tailgate.
    model.Tube({0.0f, ground + 0.85f, -2.16f}, {0.0f, ground + 0.85f, -2.34f}, 0.34f, 10, P::kTyre, P::kTrim);
}

void Van(M& model, float ground, glm::vec4 paint, bool plain) {
    Build car{model, ground, paint, plain};
    // A tall box with the cab's sloped screen at the front.
    model.Box(car.At(0.0f, 1.15f, -0.55f), {2.2f, 1.7f, 4.1f}, paint);
    model.Tapered(car.At(0.0f, 0.7f, 1.95f), {2.2f, 0.8f, 1.1f}, {2.1f, 1.0f}, -0.05f, paint);
    model.Tapered(car.At(0.0f, 1.5f, 1.75f), {2.14f, 0.8f, 0.7f}, {2.0f, 0.2f}, -0.25f, P::kGlass);
    // The cab's side windows and a stripe along the cargo box.
    for (float side : {-1.0f, 1.0f}) {
        model.Box(car.At(side * 1.101f, 1.5f, 1.1f), {0.01f, 0.55f, 0.7f}, P::kGlass);
        model.Box(car.At(side * 1.101f, 1.05f, -0.9f), {0.01f, 0.16f, 3.3f}, glm::vec4(0.95f, 0.95f, 0.9f, 1.0f));
    }
    // The rear doors' seam.
    if (!plain)
        model.Box(car.At(0.0f, 1.15f, -2.61f), {0.04f, 1.5f, 0.02f}, P::kTrim);
    car.Ends(2.2f, 2.5f, -2.6f, 0.82f);
}

void Pickup(M& model, float ground, glm::vec4 paint, bool plain) {
    Build car{model, ground, paint, plain};
    car.Hull(2.1f, 0.36f, 1.02f, 4.4f);
    car.Cabin(1.98f, 1.02f, 1.68f, 1.6f, 1.15f, 0.4f, -0.1f);
    // The load bed behind the cab: its floor, its sides and the tailgate.
    model.Box(car.At(0.0f, 1.03f, -1.3f), {1.9f, 0.02f, 1.65f}, P::kTrim);
    for (float side : {-1.0f, 1.0f})
        model.Box(car.At(side * 0.99f, 1.2f, -1.3f), {0.12f, 0.34f, 1.75f}, paint);
    model.Box(car.At(0.0f, 1.2f, -2.14f), {2.1f, 0.34f, 0.12f}, paint);
    car.Ends(2.1f, 2.2f, -2.2f, 0.86f);
}

// What tells the car templates apart.
struct CarLook {
    const char* name;
    void (*build)(M& model, float ground, glm::vec4 paint, bool plain);
    glm::vec4 paint;
    glm::vec3 size;    // the collider round the body; the model fits it, a cabin on a car standing above it
    float wheelRadius; // and the wheels: how far apart and how far back
    float track;
    float wheelBase;
    float wheelShift;
    float speedFactor; // of the level's car speed, so that traffic does not move as one block
};

// The traffic picks a kind by its place here, so a seed gives the same speeds whatever the models look like.
const CarLook kCars[] = {
    {"Sedan", Sedan, {0.86f, 0.16f, 0.16f, 1.0f}, SceneTuning::kCarSize, 0.36f, 0.9f, 2.7f, 0.0f, 1.0f},
    {"Hatchback", Hatchback, {0.16f, 0.4f, 0.86f, 1.0f}, SceneTuning::kCarSize, 0.34f, 0.85f, 2.4f, 0.0f, 1.1f},
    {"Pickup", Pickup, {0.96f, 0.76f, 0.12f, 1.0f}, SceneTuning::kCarSize, 0.4f, 0.95f, 2.9f, 0.0f, 0.9f},
    {"Suv", Suv, {0.93f, 0.93f, 0.93f, 1.0f}, SceneTuning::kCarSize, 0.42f, 0.95f, 2.7f, 0.0f, 1.05f},
    {"Van", Van, {0.18f, 0.58f, 0.3f, 1.0f}, SceneTuning::kVanSize, 0.4f, 0.98f, 3.3f, 0.15f, 0.85f},
};

// The same in every level: each made once and shared by all the cars of its kind.
const Mesh& ModelOf(const CarLook& look) {
    static const std::vector<Mesh> models = [] {
        std::vector<Mesh> made;
        for (const CarLook& car : kCars) {
            const float ground = -(SceneTuning::kCarClearance + car.size.y / 2.0f);
            M shape, far;
            car.build(shape, ground, car.paint, false);
            car.build(far, ground, car.paint, true);
            made.push_back(shape.Take(far, SceneTuning::kCarFarFrom));
        }
        return made;
    }();
    return models[static_cast<size_t>(&look - kCars)];
}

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

        const float middle = SceneTuning::kCarClearance + look.size.y / 2.0f; // of the body, above the road
        GameObject* model = world.CreateObject("GameModel", &car->transform());
        model->transform().SetLocalPosition({0.0f, middle, 0.0f});
        model->AddComponent<BoxCollider>(look.size);
        auto* body = model->AddComponent<Rigidbody>();
        body->isKinematic = true; // until a hit knocks it out of the traffic; then it falls and tumbles
        body->useGravity = true;
        body->mass = tuning.traffic.carMass;
        model->AddComponent<MeshRenderer>(ModelOf(look));
        int wheel = 0;
        for (float z : {look.wheelShift + look.wheelBase / 2.0f, look.wheelShift - look.wheelBase / 2.0f}) {
            for (float x : {-look.track, look.track}) {
                VehicleParts::Wheel(world, *model, "Wheel" + std::to_string(wheel++), {x, look.wheelRadius - middle, z},
                                    look.wheelRadius, 0.28f);
            }
        }

        // Its shadow goes out when it is knocked out: it would tumble along with the car.
        GameObject* shadow = world.CreateObject("Shadow", &model->transform());
        shadow->transform().SetLocalPosition({0.0f, 0.03f - middle, 0.0f});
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
