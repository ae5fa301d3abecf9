#include "platform/physics/TriggerOverlaps.h"

#include "platform/physics/BodySync.h"
#include "platform/physics/PhysicsRecords.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <algorithm>

namespace lr {

namespace {

// Whether two convex shapes overlap. A trigger needs no depth, so this skips the costly penetration solver: the
// distance query works on the shapes' cores, and the margins (a sphere's whole radius) are added back here.
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults results;
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero())
        guess.setValue(1, 0, 0);
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, results)) {
        return results.distance < a.getMargin() + b.getMargin();
    }
    return results.status == btGjkEpaSolver2::sResults::Penetrating;
}

const btConvexShape& Convex(const btCollisionShape& shape) {
    return static_cast<const btConvexShape&>(shape);
}

// Which parts of `other` overlap the trigger, from one pair test.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* other = nullptr;
    std::vector<int>* hits = nullptr;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper*, int, int index1) override {
        if (point.getDistance() > 0.0f)
            return 0.0f;
        int index = wrap0->getCollisionObject() == other ? index0 : index1;
        if (std::find(hits->begin(), hits->end(), index) == hits->end())
            hits->push_back(index);
        return 0.0f;
    }
};

bool Usable(const ColliderRecord& rec) {
    return rec.live && !rec.skip && rec.inWorld && rec.btShape;
}
bool Usable(const BodyRecord& body) {
    return body.inWorld && !body.skip && !body.parts.empty();
}

bool BoxesMeet(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb) {
    btVector3 minA, maxA, minB, maxB;
    a.getAabb(ta, minA, maxA);
    b.getAabb(tb, minB, maxB);
    return TestAabbAgainstAabb2(minA, maxA, minB, maxB);
}

} // namespace

std::vector<ColliderPair> TriggerOverlaps::Find(const ContactTracker& tracker) {
    _found.clear();
    btBroadphasePairArray& pairs = _world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* object0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* object1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        auto* side0 = static_cast<SimulatedObject*>(object0->getUserPointer());
        auto* side1 = static_cast<SimulatedObject*>(object1->getUserPointer());
        if (!side0 || !side1)
            continue;
        ColliderRecord* c0 = side0->collider;
        ColliderRecord* c1 = side1->collider;
        bool trigger0 = c0 && c0->trigger, trigger1 = c1 && c1->trigger;
        if (!trigger0 && !trigger1)
            continue;
        // The trigger side; of two triggers, the one that came first.
        ColliderRecord* trigger = trigger0 && (!trigger1 || c0->id < c1->id) ? c0 : c1;
        SimulatedObject* other = trigger == c0 ? side1 : side0;
        if (!Usable(*trigger))
            continue;
        if (other->collider) {
            if (Usable(*other->collider))
                TestAgainstCollider(*trigger, *other->collider, tracker);
        } else if (Usable(*other->body)) {
            TestAgainstBody(*trigger, *other->body);
        }
    }
    std::sort(_found.begin(), _found.end());
    _found.erase(std::unique(_found.begin(), _found.end()), _found.end());
    return _found;
}

void TriggerOverlaps::TestAgainstCollider(ColliderRecord& trigger, ColliderRecord& other,
                                          const ContactTracker& tracker) {
    if (Related(trigger, other))
        return;
    const btTransform& at = trigger.object->getWorldTransform();
    const btTransform& otherAt = other.object->getWorldTransform();
    if (!BoxesMeet(*trigger.btShape, at, *other.btShape, otherAt))
        return;
    ColliderPair pair = ColliderPair::Of(trigger.id, other.id);
    if (!other.owner && !trigger.owner && !trigger.moved && !other.moved) {
        if (tracker.Overlapping(pair))
            _found.push_back(pair);
        return;
    }
    if (trigger.btShape->isConvex() && other.btShape->isConvex()) {
        if (ConvexOverlap(Convex(*trigger.btShape), at, Convex(*other.btShape), otherAt))
            _found.push_back(pair);
        return;
    }
    // A mesh on either side: the full pair test.
    _hits.clear();
    OverlapCallback callback;
    callback.other = other.object.get();
    callback.hits = &_hits;
    _world.contactPairTest(trigger.object.get(), other.object.get(), callback);
    if (!_hits.empty())
        _found.push_back(pair);
}

void TriggerOverlaps::TestAgainstBody(ColliderRecord& trigger, BodyRecord& body) {
    if (&body == trigger.owner)
        return;
    const btTransform& at = trigger.object->getWorldTransform();
    const btTransform& bodyAt = body.rigid->getWorldTransform();
    if (!BoxesMeet(*trigger.btShape, at, *body.shape, bodyAt))
        return;
    if (trigger.btShape->isConvex()) {
        for (ColliderRecord* part : body.parts) {
            if (Related(trigger, *part))
                continue;
            if (ConvexOverlap(Convex(*trigger.btShape), at, Convex(*part->btShape), bodyAt * part->local))
                _found.push_back(ColliderPair::Of(trigger.id, part->id));
        }
        return;
    }
    // A mesh trigger: the full pair test, part by part.
    _hits.clear();
    OverlapCallback callback;
    callback.other = body.rigid.get();
    callback.hits = &_hits;
    _world.contactPairTest(trigger.object.get(), body.rigid.get(), callback);
    for (int index : _hits) {
        ColliderRecord* part = _bodies.Resolve(body.rigid.get(), index);
        if (part && !Related(trigger, *part))
            _found.push_back(ColliderPair::Of(trigger.id, part->id));
    }
}

} // namespace lr
