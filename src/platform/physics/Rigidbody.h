#pragma once

#include "platform/core/Behaviour.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

namespace lr {

// How AddForce and AddTorque act: Force is spread over one physics step (velocity changes by force / mass times
// the step), Impulse changes the velocity at once by impulse / mass.
enum class ForceMode : uint8_t { Force, Impulse };

// Axes a rigid body may not move along or turn about, as flags over world axes.
enum class Freeze : uint8_t {
    None = 0,
    PositionX = 1 << 0,
    PositionY = 1 << 1,
    PositionZ = 1 << 2,
    RotationX = 1 << 3,
    RotationY = 1 << 4,
    RotationZ = 1 << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
    return Freeze(uint8_t(a) | uint8_t(b));
}
constexpr Freeze operator&(Freeze a, Freeze b) {
    return Freeze(uint8_t(a) & uint8_t(b));
}
constexpr Freeze operator~(Freeze a) {
    return Freeze(~uint8_t(a) & uint8_t(Freeze::All));
}
constexpr bool HasAny(Freeze set, Freeze flags) {
    return (set & flags) != Freeze::None;
}

// Makes its object's colliders (and those of children without a rigid body of their own) one moving body.
//
// A dynamic body is moved by the simulation, and its pose is written to the transform after every physics step.
// Moving its transform from outside places the body there (it keeps its velocity). A kinematic body follows its
// transform: it pushes dynamic bodies and is never pushed; its velocity is what its transform moved in the last
// step, except for a jump of more than kTeleportDistance, which counts as a teleport with no velocity.
//
// The fields are read at every physics step, so switching between kinematic and dynamic, changing the mass, the
// gravity or the constraints all work at run time. A body that turns dynamic starts at rest. Forces, torques,
// impulses and set velocities take effect at the next physics step; kinematic bodies ignore them. A disabled
// rigid body is as if it were absent: its colliders become static.
class Rigidbody : public Behaviour {
public:
    static constexpr float kTeleportDistance = 5.0f; // world units within one physics step

    Rigidbody() = default;
    // A copy takes the designer values only; it starts at rest with nothing pending.
    Rigidbody(const Rigidbody& other);

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;                 // kilograms; zero, negative or non-finite becomes 0.001 (one log line)
    Freeze constraints = Freeze::None; // set Freeze::None to clear

    // World units per second, and radians per second about world axes.
    glm::vec3 velocity() const { return _newVelocity.value_or(_velocity); }
    glm::vec3 angularVelocity() const { return _newAngularVelocity.value_or(_angularVelocity); }
    void SetVelocity(glm::vec3 velocity);
    void SetAngularVelocity(glm::vec3 velocity);

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BodySync;

    bool CheckInput(glm::vec3 value, const char* operation);
    void Accumulate(glm::vec3& pending, glm::vec3 amount, const char* operation);

    glm::vec3 _velocity{0.0f}; // as of the last physics step
    glm::vec3 _angularVelocity{0.0f};
    std::optional<glm::vec3> _newVelocity;
    std::optional<glm::vec3> _newAngularVelocity;
    glm::vec3 _force{0.0f}; // pending until the next step
    glm::vec3 _torque{0.0f};
    glm::vec3 _impulse{0.0f};
    glm::vec3 _angularImpulse{0.0f};
    bool _warnedInput = false;
};

} // namespace lr
