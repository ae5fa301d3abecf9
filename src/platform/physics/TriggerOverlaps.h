#pragma once

// Which colliders are inside which triggers after a step. Inside the physics layer only.

#include "platform/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>
#include <vector>

namespace lr {

class BodySync;
struct BodyRecord;
struct ColliderRecord;

// Triggers sit in the broadphase like every other collider but never reach the simulation's own contact tests.
// After each step, each broadphase pair with a trigger is settled exactly: by boxes, then by the shapes
// themselves (a distance test for two convex shapes, the full pair test where a mesh is on either side), part by
// part for a rigid body. A pair of two colliders without rigid bodies, neither of which moved in the step, keeps
// its last answer.
class TriggerOverlaps {
public:
    TriggerOverlaps(btCollisionWorld& world, const BodySync& bodies) : _world(world), _bodies(bodies) {}

    // The trigger pairs that overlap now, each once.
    std::vector<ColliderPair> Find(const ContactTracker& tracker);

private:
    void TestAgainstCollider(ColliderRecord& trigger, ColliderRecord& other, const ContactTracker& tracker);
    void TestAgainstBody(ColliderRecord& trigger, BodyRecord& body);

    btCollisionWorld& _world;
    const BodySync& _bodies;
    std::vector<ColliderPair> _found;
    std::vector<int> _hits; // scratch: the parts a full pair test met
};

} // namespace lr
