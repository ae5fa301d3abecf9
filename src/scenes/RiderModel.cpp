#include "scenes/RiderModel.h"

#include "platform/core/World.h"
#include "platform/media/MeshRenderer.h"
#include "scenes/LowPolyModel.h"
#include "scenes/VehicleParts.h"

namespace lr {

namespace {

using P = VehicleParts;

const glm::vec4 kPaint(0.95f, 0.45f, 0.08f, 1.0f);
const glm::vec4 kPaintDark(0.7f, 0.28f, 0.04f, 1.0f);
const glm::vec4 kWhite(0.94f, 0.94f, 0.96f, 1.0f);
const glm::vec4 kEngine(0.32f, 0.33f, 0.36f, 1.0f);
const glm::vec4 kSeat(0.08f, 0.08f, 0.09f, 1.0f);
const glm::vec4 kSuit(0.13f, 0.18f, 0.45f, 1.0f);
const glm::vec4 kSuitLight(0.2f, 0.3f, 0.68f, 1.0f);
const glm::vec4 kBoot(0.07f, 0.07f, 0.08f, 1.0f);
const glm::vec4 kVisor(0.05f, 0.07f, 0.1f, 1.0f);

// The bike's own space: the origin on the road between the wheels, +z forward, +y up.
constexpr float kWheelRadius = 0.36f;
constexpr float kFrontAxle = 0.8f;
constexpr float kRearAxle = -0.75f;
// The rider's hips sit on the seat, here in the bike's space; the upper body leans from them.
constexpr glm::vec3 kHips{0.0f, 0.98f, -0.22f};
constexpr glm::vec3 kWaist{0.0f, 0.1f, -0.02f}; // the upper body's pivot, from the hips
constexpr glm::vec3 kGrip{0.34f, 1.14f, 0.5f};  // the right grip; the left mirrors it

GameObject* Part(World& world, const char* name, GameObject& parent, glm::vec3 position) {
    GameObject* part = world.CreateObject(name, &parent.transform());
    part->transform().SetLocalPosition(position);
    return part;
}

Mesh BikeBody() {
    using M = LowPolyModel;
    M bike;
    // Engine, frame and swingarm.
    bike.Box(M::At({0.0f, 0.5f, 0.02f}), {0.3f, 0.34f, 0.5f}, kEngine);
    bike.Box(M::At({0.0f, 0.7f, 0.14f}), {0.36f, 0.1f, 0.3f}, P::kChrome);
    for (float x : {-0.12f, 0.12f}) {
        bike.Beam({x, 0.97f, 0.55f}, {x, 0.56f, -0.3f}, {0.05f, 0.06f}, P::kTrim);
        bike.Beam({x * 1.1f, 0.46f, -0.2f}, {x * 1.1f, kWheelRadius, kRearAxle}, {0.05f, 0.08f}, P::kTrim);
    }
    // Tank, seat and tail, with a white stripe over the tank.
    bike.Tapered(M::At({0.0f, 0.95f, 0.22f}), {0.44f, 0.26f, 0.6f}, {0.3f, 0.46f}, -0.04f, kPaint);
    bike.Box(M::At({0.0f, 1.083f, 0.2f}), {0.08f, 0.012f, 0.42f}, kWhite);
    bike.Tapered(M::At({0.0f, 0.9f, -0.3f}), {0.34f, 0.1f, 0.5f}, {0.3f, 0.44f}, 0.0f, kSeat);
    bike.Tapered(M::At({0.0f, 0.94f, -0.68f}, {-8.0f, 0.0f, 0.0f}), {0.28f, 0.16f, 0.36f}, {0.16f, 0.26f}, -0.05f,
                 kPaint);
    bike.Box(M::At({0.0f, 0.97f, -0.87f}), {0.16f, 0.06f, 0.03f}, P::kTaillight);
    bike.Beam({0.0f, 0.8f, -0.62f}, {0.0f, 0.66f, -1.02f}, {0.2f, 0.03f}, kPaintDark);
    // The exhaust, from the engine's front round under it and up along the right.
    bike.Tube({0.1f, 0.45f, 0.26f}, {0.2f, 0.36f, 0.0f}, 0.04f, 6, P::kChrome);
    bike.Tube({0.2f, 0.36f, 0.0f}, {0.23f, 0.55f, -0.86f}, 0.065f, 8, P::kChrome, P::kTrim);
    // Foot pegs.
    for (float x : {-0.22f, 0.22f})
        bike.Box(M::At({x, 0.42f, -0.05f}), {0.12f, 0.03f, 0.05f}, P::kTrim);
    // The fairing with its screen and headlight, the fork and the front mudguard.
    bike.Tapered(M::At({0.0f, 1.02f, 0.64f}), {0.4f, 0.3f, 0.22f}, {0.28f, 0.14f}, -0.03f, kPaint);
    bike.Tapered(M::At({0.0f, 1.22f, 0.6f}, {-20.0f, 0.0f, 0.0f}), {0.3f, 0.14f, 0.05f}, {0.24f, 0.04f}, 0.0f,
                 P::kGlass);
    bike.Box(M::At({0.0f, 0.98f, 0.76f}), {0.16f, 0.1f, 0.03f}, P::kHeadlight);
    for (float x : {-0.1f, 0.1f})
        bike.Beam({x, 1.0f, 0.62f}, {x, kWheelRadius, kFrontAxle}, {0.05f, 0.05f}, P::kChrome);
    bike.Beam({0.0f, 0.8f, 0.64f}, {0.0f, 0.76f, 1.0f}, {0.2f, 0.04f}, kPaint);
    // The bars and their grips.
    bike.Beam({-kGrip.x, kGrip.y, kGrip.z}, {kGrip.x, kGrip.y, kGrip.z}, {0.04f, 0.04f}, P::kTrim);
    for (float x : {-kGrip.x, kGrip.x})
        bike.Box(M::At({x, kGrip.y, kGrip.z}), {0.1f, 0.06f, 0.06f}, kSeat);
    return bike.Take();
}

// The hips and legs, in the hips' space: thighs along the tank to the knees, shins down to the pegs.
Mesh Hips() {
    using M = LowPolyModel;
    M hips;
    hips.Box(M::At({0.0f, 0.06f, 0.0f}), {0.36f, 0.2f, 0.3f}, kSuit);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 hip(side * 0.13f, 0.03f, 0.04f), knee(side * 0.21f, 0.0f, 0.44f),
            ankle(side * 0.22f, -0.5f, 0.2f);
        hips.Beam(hip, knee, {0.15f, 0.15f}, kSuit);
        hips.Beam(knee, ankle, {0.12f, 0.12f}, kSuitLight);
        hips.Box(M::At(ankle + glm::vec3(0.0f, -0.03f, 0.06f)), {0.12f, 0.1f, 0.24f}, kBoot);
    }
    return hips.Take();
}

// The upper body, in its own space about the waist: the torso bent over the tank, the arms out to the grips and
// the helmet looking ahead.
Mesh UpperBody() {
    using M = LowPolyModel;
    M body;
    body.Tapered(M::At({0.0f, 0.24f, 0.16f}, {45.0f, 0.0f, 0.0f}), {0.36f, 0.56f, 0.26f}, {0.46f, 0.24f}, 0.0f, kSuit);
    // A light stripe down the back, to see the body lean from behind.
    body.Box(M::At({0.0f, 0.16f, 0.02f}, {45.0f, 0.0f, 0.0f}), {0.1f, 0.44f, 0.02f}, kPaint);
    const glm::vec3 grip = kGrip - kHips - kWaist; // the right grip, from the waist
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 shoulder(side * 0.2f, 0.42f, 0.32f), elbow(side * 0.31f, 0.22f, 0.5f);
        const glm::vec3 hand(side * grip.x, grip.y + 0.01f, grip.z - 0.02f);
        body.Beam(shoulder, elbow, {0.12f, 0.12f}, kSuit);
        body.Beam(elbow, hand, {0.1f, 0.1f}, kSuitLight);
        body.Box(M::At(hand), {0.1f, 0.09f, 0.11f}, kBoot);
    }
    body.Ball(M::At({0.0f, 0.62f, 0.5f}), {0.2f, 0.2f, 0.23f}, 5, 9, kWhite);
    body.Box(M::At({0.0f, 0.63f, 0.68f}), {0.26f, 0.1f, 0.08f}, kVisor);
    body.Box(M::At({0.0f, 0.8f, 0.48f}), {0.06f, 0.05f, 0.34f}, kPaint); // the helmet's crest stripe
    return body.Take();
}

} // namespace

Mesh RiderModel::ShieldBubble(float radius) {
    LowPolyModel bubble;
    bubble.SmoothBall(glm::vec3(0.0f), radius, 24, 48, glm::vec4(1.0f));
    return bubble.Take();
}

RiderParts RiderModel::Build(World& world, GameObject& rider) {
    RiderParts parts;
    GameObject* bike = Part(world, "Bike", rider, glm::vec3(0.0f));
    // The same in every level: made once, shared by every rider.
    static const Mesh body = BikeBody(), hips = Hips(), upperBody = UpperBody();
    Part(world, "BikeBody", *bike, glm::vec3(0.0f))->AddComponent<MeshRenderer>(body);
    VehicleParts::Wheel(world, *bike, "FrontWheel", {0.0f, kWheelRadius, kFrontAxle}, kWheelRadius, 0.16f);
    VehicleParts::Wheel(world, *bike, "RearWheel", {0.0f, kWheelRadius, kRearAxle}, kWheelRadius, 0.22f);

    GameObject* character = Part(world, "Character", *bike, kHips);
    GameObject* ass = Part(world, "Ass", *character, glm::vec3(0.0f));
    ass->AddComponent<MeshRenderer>(hips);
    GameObject* frame = Part(world, "Frame", *ass, kWaist);
    frame->AddComponent<MeshRenderer>(upperBody);

    parts.bike = bike;
    parts.character = character;
    parts.ass = ass;
    parts.frame = frame;
    return parts;
}

} // namespace lr
