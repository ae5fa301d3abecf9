#pragma once

// The game's colliders and rigid bodies as the simulation holds them. Inside the physics layer only.

#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/ShapeBuilder.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lr {

class GameObject;

// Keeps one record per collider and rigid body taking part, and brings the simulation in line with them before
// each step: poses, scales, shapes, settings, which colliders make up which body, and what each side shows the
// pair filter. After the step, dynamic bodies write their poses back.
//
// Colliders whose transform has not changed since the last step (by its pose version) are not read again.
// Dynamic bodies may fall asleep once they rest (see kSleepSpeed); anything that changes them from outside wakes
// them, and so does a solid collider that appears, moves or goes away around them.
class BodySync {
public:
    // A dynamic body that moves slower than this (world units per second, and radians per second) for two
    // seconds falls asleep: far below what a player could see move.
    static constexpr float kSleepSpeed = 0.02f;
    // Broadphase groups: rays see solids only.
    static constexpr int kSolidGroup = 1;
    static constexpr int kTriggerGroup = 2;

    explicit BodySync(btDiscreteDynamicsWorld& dynamics);
    ~BodySync();
    BodySync(const BodySync&) = delete;
    BodySync& operator=(const BodySync&) = delete;

    void Add(Collider& collider);
    // The collider stops taking part; returns the number it had, or 0 when it was not taking part.
    ColliderId Remove(Collider& collider);
    // Every number the collider had, still known (the current one and those owed exits).
    std::vector<ColliderId> IdsOf(const Collider& collider) const;
    // The collider is destroyed: its records forget it.
    void Forget(const Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    // Before the step. Records of colliders that left are dropped once `tracker` owes them nothing.
    void Sync(float dt, glm::vec3 gravity, const ContactTracker& tracker);
    // After the step: dynamic bodies' poses and every body's velocity go back to the components.
    void WriteBack();

    // The pair filter changed: every simulated object is tested against the others afresh at the next step.
    void RefilterAll() { _refilterAll = true; }

    // The collider record behind a simulated object, or behind part `index` of a body's shape.
    ColliderRecord* Resolve(const btCollisionObject* object, int index) const;
    ColliderRecord* Find(ColliderId id) const;
    const std::vector<std::unique_ptr<ColliderRecord>>& colliders() const { return _colliders; }
    const std::vector<std::unique_ptr<BodyRecord>>& bodies() const { return _bodies; }

private:
    void DropTheGone(const ContactTracker& tracker);
    BodyRecord* OwnerOf(const Collider& collider) const;
    void SyncCollider(ColliderRecord& rec);
    void PlaceObject(ColliderRecord& rec, glm::vec3 position, glm::quat rotation);
    void AddObject(ColliderRecord& rec);
    void TakeOut(ColliderRecord& rec);
    void TakeOut(BodyRecord& body);
    void RebuildParts(BodyRecord& body);
    float CheckedMass(BodyRecord& body);
    void Configure(BodyRecord& body, bool kinematic, float mass, glm::vec3 gravity, Freeze constraints);
    void SyncBody(BodyRecord& body, float dt, glm::vec3 worldGravity);
    // Wakes sleeping dynamic bodies within the broadphase box of `object`.
    void WakeAround(const btCollisionObject& object);

    btDiscreteDynamicsWorld& _dynamics;
    ShapeBuilder _shapes;
    std::vector<std::unique_ptr<ColliderRecord>> _colliders; // registration order
    std::vector<std::unique_ptr<BodyRecord>> _bodies;
    std::unordered_map<const Collider*, ColliderRecord*> _liveColliders;
    std::unordered_map<ColliderId, ColliderRecord*> _byId;
    std::unordered_map<const Rigidbody*, BodyRecord*> _liveBodies;
    std::unordered_map<const GameObject*, BodyRecord*> _bodyOf; // rebuilt when bodies come and go
    bool _bodyMapDirty = true;
    uint32_t _bodiesVersion = 1; // moves on when _bodyOf is rebuilt
    uint32_t _nextId = 1;
    bool _refilterAll = false;
};

} // namespace lr
