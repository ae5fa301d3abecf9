#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Bounds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>

namespace lr {

class Rigidbody;
struct CollisionMesh;

// The base of box, sphere, capsule and mesh colliders. A collider follows its object's world pose and scale at
// every physics step, whatever moved the object.
//
// A collider belongs to the nearest enabled rigid body on its object or an ancestor: non-trigger box, sphere and
// capsule colliders become parts of that body's shape. A collider with no rigid body is static; moving its object
// still moves it, but it pushes nothing on its own.
//
// Contacts (OnContactEnter) are reported between two non-trigger colliders when at least one of them belongs to a
// rigid body (kinematic ones too). Triggers report OnTriggerEnter and OnTriggerExit with any other collider, with
// or without rigid bodies. Both sides always hear of it. Colliders of the same rigid body, or of the same object,
// never report each other.
//
// A disabled collider, one on an inactive object and a destroyed one take no part. A collider that stops taking
// part while inside a trigger is sent its exit: at the next physics step after it was disabled or its object
// switched off, or at once when it is destroyed before then. Exits never come without an earlier enter.
class Collider : public Behaviour {
public:
    // The shape as it is simulated, in the object's own space (before the object's scale), with bad designer
    // values already replaced.
    struct Shape {
        enum class Kind { Box, Sphere, Capsule, Mesh };
        Kind kind = Kind::Box;
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};                      // box: full size on each axis
        float radius = 0.5f;                       // sphere and capsule
        float height = 2.0f;                       // capsule: tip to tip, along `direction`
        int direction = 1;                         // capsule: axis 0 (x), 1 (y) or 2 (z)
        std::shared_ptr<const CollisionMesh> mesh; // mesh: null when there is none
    };

    // The smallest size, radius or height a collider is given in place of a zero, negative or non-finite one.
    static constexpr float kMinimumSize = 0.001f;

    bool isTrigger = false;

    // The world-space box around the collider, from its object's current pose and scale. Works on templates and
    // on disabled colliders too.
    Bounds bounds() const;
    // The nearest enabled rigid body on this object or an ancestor, or null.
    Rigidbody* attachedRigidbody() const;

    virtual Shape shape() const = 0;
    // The shape in world units under an object scale (mirroring ignored): centre, size, radius and height scaled.
    // A mesh is returned as it is; its vertices take the scale where they are used.
    static Shape Scaled(const Shape& shape, glm::vec3 scale);

protected:
    Collider() = default;
    // A copy starts with no warnings given.
    Collider(const Collider& other) : Behaviour(other), isTrigger(other.isTrigger) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // `value` when it is a positive finite number, else kMinimumSize, with one log line for this collider
    // ("BoxCollider on <object>: <what> <value> is not positive; using 0.001").
    float CheckedLength(float value, std::string_view what) const;
    glm::vec3 CheckedPoint(glm::vec3 value, std::string_view what) const;
    // Reports the problem (see Component::Report) the first time this collider has one.
    void WarnOnce(std::string_view problem) const;

private:
    mutable bool _warned = false;
};

} // namespace lr
