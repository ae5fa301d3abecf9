#pragma once

#include "platform/core/FrameSystem.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

namespace lr {

class Collider;
class Rigidbody;

// The world's rigid-body simulation. Each physics step (FixedStep, one per fixedDeltaTime of game time, so none at
// time scale 0):
//   1. colliders and rigid bodies take their objects' current poses, scales, shapes and settings;
//   2. the simulation advances by exactly that one step, with gravity;
//   3. dynamic bodies write their poses back to their transforms;
//   4. callbacks: trigger exits, then trigger enters, then contact enters (see Collider for the rules), each list
//      in a fixed order, so runs repeat exactly. A callback that switches a collider off stops the events of that
//      collider still waiting in this step.
// A pose or value that is not finite never reaches the simulation: it is logged once and left out.
//
// Only the pairs whose results something reads are tested (see PairFilter): a pair whose events no behaviour
// overrides a callback to hear, and that no dynamic body needs to be pushed by, is left out.
class PhysicsWorld : public FrameSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    int order() const override { return 0; }
    void FixedStep(float dt) override;

    glm::vec3 gravity() const { return _gravity; }
    void SetGravity(glm::vec3 gravity);
    // Physics steps run so far.
    int64_t stepCount() const { return _steps; }

    // The nearest non-trigger collider along the ray within maxDistance, as the colliders stood at the last step.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit* hit = nullptr) const;

    // For comparisons only: with every pair kept, the simulation also tests the pairs nothing reads. Whatever a
    // behaviour hears must be the same either way; only the cost differs.
    void SetKeepEveryPair(bool keep);
    // Pairs of simulated objects whose boxes meet, as the last step left them (after the filter).
    int pairCount() const;

    // Called by colliders and rigid bodies as they start and stop taking part.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Forget(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    int64_t _steps = 0;
};

} // namespace lr
