/*
 * Holds what game code asks of a body until a physics step takes it. Velocities overwrite one
 * another, so the last one set wins, while pushes add up in four separate sums. Each vector passes
 * through CheckInput before it is stored. Enabling the component enters it in the PhysicsWorld,
 * and disabling takes it out.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <string>

namespace lr {

Rigidbody::Rigidbody(const Rigidbody& other)
    : Behaviour(other), isKinematic(other.isKinematic), useGravity(other.useGravity), mass(other.mass),
      constraints(other.constraints) {}

bool Rigidbody::CheckInput(glm::vec3 value, const char* operation) {
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z))
        return true;
    // While detached nothing is logged and the flag stays unset, so the first bad value after
    // attaching still gets its line.
    if (!_warnedInput && attached()) {
        _warnedInput = true;
        Report(std::string(operation) + " with a non-finite value is ignored");
    }
    return false;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (CheckInput(velocity, "SetVelocity"))
        _newVelocity = velocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (CheckInput(velocity, "SetAngularVelocity"))
        _newAngularVelocity = velocity;
}

void Rigidbody::Accumulate(glm::vec3& pending, glm::vec3 amount, const char* operation) {
    // The value is checked before isKinematic, so a bad push is reported on a kinematic body too.
    if (!CheckInput(amount, operation) || isKinematic)
        return;
    glm::vec3 sum = pending + amount;
    // Several huge pushes can overflow together; the sum is dropped rather than handed on as infinity.
    if (CheckInput(sum, operation))
        pending = sum;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    Accumulate(mode == ForceMode::Force ? _force : _impulse, force, "AddForce");
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    Accumulate(mode == ForceMode::Force ? _torque : _angularImpulse, torque, "AddTorque");
}

void Rigidbody::OnEnable() {
    // Pushes gathered while disabled are dropped; velocities set meanwhile are not cleared here.
    _force = _torque = _impulse = _angularImpulse = glm::vec3(0.0f);
    world().System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = world().FindSystem<PhysicsWorld>())
        physics->Remove(*this);
}

} // namespace lr
