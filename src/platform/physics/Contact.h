#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace lr {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch, in world space.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit; points from the other collider into this one (the way this side is pushed)
    float separation = 0.0f; // negative while the shapes overlap, in world units
};

// A contact as one side sees it. Handed to OnContactEnter; the pointers are valid during that call only (keep
// Refs to hold on to them).
struct Contact {
    Collider* thisCollider = nullptr; // the receiving side's collider
    Collider* otherCollider = nullptr;
    GameObject* otherObject = nullptr; // the object that carries otherCollider
    Rigidbody* otherBody = nullptr;    // otherCollider's rigid body (on its object or an ancestor), or null
    std::vector<ContactPoint> points;  // at least one
    glm::vec3 relativeVelocity{0.0f};  // the other side's velocity minus this side's, before the step
};

} // namespace lr
