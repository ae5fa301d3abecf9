#include "platform/physics/TriggerOverlaps.h"

#include "platform/physics/PhysicsRecords.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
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

// Whether a convex shape overlaps any triangle of a mesh, by the same test as two convex shapes, triangle by
// triangle among those near it; the first overlap settles it.
bool MeshOverlap(const btConvexShape& convex, const btTransform& at, const btConcaveShape& mesh,
                 const btTransform& meshAt) {
    struct Triangles : btTriangleCallback {
        const btConvexShape* convex = nullptr;
        btTransform at; // the convex shape in the mesh's space
        bool hit = false;
        void processTriangle(btVector3* corners, int, int) override {
            if (hit)
                return;
            btTriangleShape triangle(corners[0], corners[1], corners[2]);
            triangle.setMargin(0.0f);
            hit = ConvexOverlap(*convex, at, triangle, btTransform::getIdentity());
        }
    };
    Triangles triangles;
    triangles.convex = &convex;
    triangles.at = meshAt.inverse() * at;
    btVector3 min, max;
    convex.getAabb(triangles.at, min, max);
    mesh.processAllTriangles(&triangles, min, max);
    return triangles.hit;
}

// Whether two shapes overlap, either of them possibly a mesh; two meshes never touch.
bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb) {
    if (a.isConvex() && b.isConvex())
        return ConvexOverlap(Convex(a), ta, Convex(b), tb);
    if (a.isConvex() && b.isConcave())
        return MeshOverlap(Convex(a), ta, static_cast<const btConcaveShape&>(b), tb);
    if (b.isConvex() && a.isConcave())
        return MeshOverlap(Convex(b), tb, static_cast<const btConcaveShape&>(a), ta);
    return false;
}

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
    ColliderPair pair = ColliderPair::Of(trigger.id, other.id);
    if (!other.owner && !trigger.owner && !trigger.moved && !other.moved) {
        // Neither moved nor changed since the last step, which found every overlap there was: the answer stands.
        // (A pair found then had boxes that met, and still do; one not found then is not overlapping now.)
        if (tracker.Overlapping(pair))
            _found.push_back(pair);
        return;
    }
    const btTransform& at = trigger.object->getWorldTransform();
    const btTransform& otherAt = other.object->getWorldTransform();
    if (!BoxesMeet(*trigger.btShape, at, *other.btShape, otherAt))
        return;
    if (ShapesOverlap(*trigger.btShape, at, *other.btShape, otherAt))
        _found.push_back(pair);
}

void TriggerOverlaps::TestAgainstBody(ColliderRecord& trigger, BodyRecord& body) {
    if (&body == trigger.owner)
        return;
    const btTransform& at = trigger.object->getWorldTransform();
    const btTransform& bodyAt = body.rigid->getWorldTransform();
    if (!BoxesMeet(*trigger.btShape, at, *body.shape, bodyAt))
        return;
    for (ColliderRecord* part : body.parts) {
        if (Related(trigger, *part))
            continue;
        if (ShapesOverlap(*trigger.btShape, at, *part->btShape, bodyAt * part->local))
            _found.push_back(ColliderPair::Of(trigger.id, part->id));
    }
}

} // namespace lr
