#pragma once

// Which colliders are inside which triggers after a step. Inside the physics layer only.

#include "platform/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>
#include <vector>

namespace lr {

struct BodyRecord;
struct ColliderRecord;

// Triggers sit in the broadphase like every other collider but never reach the simulation's own contact tests.
// After each step, each broadphase pair with a trigger is settled exactly: by boxes, then by the shapes themselves,
// part by part for a rigid body. A trigger needs no depth, so the test is a distance test between convex shapes
// (against a mesh, triangle by triangle until one overlaps), never the penetration solver. A pair of two colliders
// without rigid bodies, neither of which moved in the step, keeps its last answer.
class TriggerOverlaps {
public:
    explicit TriggerOverlaps(btCollisionWorld& world) : _world(world) {}

    // The trigger pairs that overlap now, each once.
    std::vector<ColliderPair> Find(const ContactTracker& tracker);

private:
    void TestAgainstCollider(ColliderRecord& trigger, ColliderRecord& other, const ContactTracker& tracker);
    void TestAgainstBody(ColliderRecord& trigger, BodyRecord& body);

    btCollisionWorld& _world;
    std::vector<ColliderPair> _found;
};

} // namespace lr
