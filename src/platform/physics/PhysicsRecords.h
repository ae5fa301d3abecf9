#pragma once

// The simulation's side of the game's colliders and rigid bodies. Inside the physics layer only.

#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace lr {

struct BodyRecord;
struct ColliderRecord;
struct MeshShapeData;

// What a simulated object's user pointer refers to: a collider of its own, or a body made of parts, with the
// side it shows the pair filter.
struct SimulatedObject {
    ColliderRecord* collider = nullptr;
    BodyRecord* body = nullptr;
    PairSide side;
};

struct ColliderRecord {
    Collider* collider = nullptr; // null once destroyed
    ColliderId id = 0;
    bool live = true; // taking part; false once it left
    SimulatedObject simulated;
    BodyRecord* part = nullptr;  // the body whose shape holds it
    BodyRecord* owner = nullptr; // its rigid body: `part`, or the body above a separate trigger or mesh
    bool trigger = false;
    bool built = false;
    Collider::Shape shape; // as built, in world units
    // The shape as the collider last gave it and the scale it was read with, and the two worked out together
    // (in world units), reused while both stay the same to the bit.
    bool scaledRead = false;
    Collider::Shape given;
    glm::vec3 givenScale{1.0f};
    Collider::Shape scaled;
    glm::vec3 meshScale{1.0f};
    std::shared_ptr<MeshShapeData> mesh;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object; // only when it is not a part
    bool inWorld = false;
    btTransform local = btTransform::getIdentity(); // as a part: its place in the body

    // The transform as last read, and the version it had then; read again only when the version moved on.
    bool poseRead = false;
    uint32_t poseVersion = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool poseFinite = true;
    uint32_t ownerVersion = 0; // the bodies' version `owner` was found at

    glm::vec3 lastPosition{0.0f}; // where the simulated object was last placed
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool placed = false;
    bool moved = true; // pose or shape changed in this step
    bool skip = false; // pose not finite in this step
    bool warnedPose = false;
    bool warnedMesh = false;
};

struct BodyRecord {
    Rigidbody* body = nullptr; // null once it left
    uint32_t id = 0;
    bool live = true;
    SimulatedObject simulated;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr; // the compound, or the one part's own shape when it sits at the origin
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderRecord*> parts;
    // What the parts' objects hear and are, gathered in this step.
    PhysicsCallbacks partsHear = PhysicsCallbacks::None;
    ContactKindBits partsKindsHeard = 0;
    ContactKindBits partsKinds = 0;
    bool partsDirty = true;
    bool inWorld = false;
    bool configured = false;
    bool kinematic = false;
    float mass = 1.0f;
    Freeze constraints = Freeze::None;
    glm::vec3 gravity{0.0f};
    glm::vec3 position{0.0f}; // transform pose read in this step
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lastPosition{0.0f}; // transform pose after the last step
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasLast = false;
    glm::vec3 velocityBefore{0.0f}; // linear velocity going into the step
    bool skip = false;
    bool warnedPose = false;
    bool warnedMass = false;
    bool warnedSimulation = false;
};

// Colliders of the same rigid body, or on the same object, never report each other.
inline bool Related(const ColliderRecord& a, const ColliderRecord& b) {
    if (&a == &b)
        return true;
    if (a.owner && a.owner == b.owner)
        return true;
    return &a.collider->gameObject() == &b.collider->gameObject();
}

} // namespace lr
