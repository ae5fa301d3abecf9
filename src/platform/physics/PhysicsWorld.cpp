#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BodySync.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Contact.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/TriggerOverlaps.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace lr {

namespace {

std::string Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

const SimulatedObject* SideOf(const btCollisionObject* object) {
    return static_cast<const SimulatedObject*>(object->getUserPointer());
}

// The broadphase keeps a pair only when the pair filter does.
struct BroadphaseFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const SimulatedObject* a = SideOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
        const SimulatedObject* b = SideOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
        return !a || !b || PairFilter::Keeps(a->side, b->side);
    }
};

// Leaves out of the simulation's own contact tests the pairs that can never report: those with a trigger (tested
// exactly after the step) and two colliders without rigid bodies.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const SimulatedObject* sa = SideOf(a);
        const SimulatedObject* sb = SideOf(b);
        if (sa && sb && (sa->side.trigger || sb->side.trigger || (!sa->body && !sb->body)))
            return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }

    // Puts the contact manifolds in an order of their own: by the numbers of the two sides, then by the parts
    // their first points name. The solver's result depends on the order in which it meets the contacts, and the
    // order the manifolds came in follows how every pair, touching or not, came and went in the broadphase.
    void SortManifolds() {
        auto key = [](const btPersistentManifold* manifold) {
            uint32_t a = NumberOf(manifold->getBody0()), b = NumberOf(manifold->getBody1());
            int part0 = -1, part1 = -1;
            if (manifold->getNumContacts() > 0) {
                part0 = manifold->getContactPoint(0).m_index0;
                part1 = manifold->getContactPoint(0).m_index1;
            }
            return std::tuple(std::min(a, b), std::max(a, b), a < b, part0, part1);
        };
        std::stable_sort(&m_manifoldsPtr[0], &m_manifoldsPtr[0] + m_manifoldsPtr.size(),
                         [&](const btPersistentManifold* x, const btPersistentManifold* y) { return key(x) < key(y); });
        for (int i = 0; i < m_manifoldsPtr.size(); ++i)
            m_manifoldsPtr[i]->m_index1a = i;
    }

private:
    static uint32_t NumberOf(const btCollisionObject* object) {
        const SimulatedObject* side = SideOf(object);
        if (!side)
            return 0;
        return side->collider ? side->collider->id : side->body->id;
    }
};

// The simulation, with the contacts it solves in an order of its own. The solver's result depends on the order in
// which it meets the contacts of an island of touching bodies: the manifolds are sorted (see SortManifolds), and
// each island is known by its first body rather than by whichever body the joining of pairs, in the broadphase's
// order, left at its root. So pairs that touch nothing, or are left out, never nudge the bodies that do touch.
class Dynamics : public btDiscreteDynamicsWorld {
public:
    Dynamics(Dispatcher& dispatcher, btBroadphaseInterface& broadphase, btConstraintSolver& solver,
             btCollisionConfiguration& configuration)
        : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration), _dispatcher(dispatcher) {}

protected:
    void calculateSimulationIslands() override {
        if (_dispatcher.getNumManifolds() > 1)
            _dispatcher.SortManifolds();
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        btSimulationIslandManager& islands = *getSimulationIslandManager();
        RootEachIslandAtItsFirstBody(islands.getUnionFind());
        islands.storeIslandActivationState(this);
    }

private:
    void RootEachIslandAtItsFirstBody(btUnionFind& unions) {
        int count = unions.getNumElements();
        _roots.resize(size_t(count));
        _first.assign(size_t(count), count);
        for (int i = 0; i < count; ++i) {
            _roots[size_t(i)] = unions.find(i);
            _first[size_t(_roots[size_t(i)])] = std::min(_first[size_t(_roots[size_t(i)])], i);
        }
        for (int i = 0; i < count; ++i)
            unions.getElement(i).m_id = _first[size_t(_roots[size_t(i)])];
    }

    Dispatcher& _dispatcher;
    std::vector<int> _roots, _first; // scratch
};

} // namespace

struct PhysicsWorld::Impl : ContactTracker::Delivery {
    // One contact pair found in the manifolds, with its points as `a` sees them.
    struct Touch {
        ColliderRecord* a = nullptr; // lower id
        ColliderRecord* b = nullptr;
        std::vector<ContactPoint> points;
    };

    World& world;
    BroadphaseFilter filter;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    Dynamics dynamics{dispatcher, broadphase, solver, configuration};
    BodySync bodies{dynamics};
    TriggerOverlaps overlaps{dynamics};
    ContactTracker tracker;

    // Scratch, kept between steps to save allocations: the first touchCount of touches are this step's.
    std::vector<Touch> touches;
    size_t touchCount = 0;
    std::vector<ContactTracker::Touch> found;
    std::unordered_map<uint64_t, size_t> touchIndex;
    std::vector<Contact> contacts; // two per entered contact, as each side sees it

    explicit Impl(World& w) : world(w) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Colliders of their own are kept still in the simulation and their boxes are moved when they are placed,
        // so only moving bodies need their boxes worked out again at each step.
        dynamics.setForceUpdateAllAabbs(false);
        // Pairs whose boxes no longer meet all go at the next step, not a tenth of them at a time: how long a pair
        // lingers must not hang on how many other pairs there are, or the pairs nothing reads would change when
        // two bodies that do touch meet again.
        broadphase.m_cupdates = 100;
    }

    // --- Delivery -------------------------------------------------------------------------------------------

    bool TakingPart(ColliderId id) const override {
        const ColliderRecord* rec = bodies.Find(id);
        return rec && rec->live;
    }

    void SendExit(ColliderId leaver, ColliderId other) override {
        ColliderRecord* a = bodies.Find(leaver);
        ColliderRecord* b = bodies.Find(other);
        if (!a || !b || !a->collider || !b->collider)
            return;
        Collider& leaving = *a->collider;
        Collider& staying = *b->collider;
        world.SendTriggerExit(staying.gameObject(), leaving);
        world.SendTriggerExit(leaving.gameObject(), staying);
    }

    void SendEnter(ColliderPair pair) override {
        Collider& a = *bodies.Find(pair.a)->collider;
        Collider& b = *bodies.Find(pair.b)->collider;
        world.SendTriggerEnter(a.gameObject(), b);
        world.SendTriggerEnter(b.gameObject(), a);
    }

    void SendContact(const ContactTracker::Entered& entered) override {
        const Contact& fromA = contacts[entered.touch * 2];
        const Contact& fromB = contacts[entered.touch * 2 + 1];
        world.SendContactEnter(fromA.thisCollider->gameObject(), *fromA.otherObject, fromA);
        world.SendContactEnter(fromB.thisCollider->gameObject(), *fromB.otherObject, fromB);
    }

    // --- Registration ---------------------------------------------------------------------------------------

    void Remove(Collider& collider) {
        // Whatever it was inside of is told it left, at the next step (or when it is destroyed, if sooner).
        if (ColliderId id = bodies.Remove(collider))
            tracker.Leave(id);
    }

    void Forget(Collider& collider) {
        Remove(collider);
        std::vector<ColliderId> ids = bodies.IdsOf(collider);
        tracker.Forget(ids, *this);
        bodies.Forget(collider);
    }

    // --- After the step -------------------------------------------------------------------------------------

    void FindTouches() {
        touchCount = 0;
        found.clear();
        touchIndex.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            int count = manifold->getNumContacts();
            // The points of one manifold almost always name the same two parts: they are resolved once.
            int index0 = -2, index1 = -2;
            size_t slot = 0;
            bool counts = false, flipped = false;
            for (int j = 0; j < count; ++j) {
                const btManifoldPoint& point = manifold->getContactPoint(j);
                if (point.getDistance() >= ContactTracker::kKeepDistance)
                    continue;
                if (point.m_index0 != index0 || point.m_index1 != index1) {
                    index0 = point.m_index0;
                    index1 = point.m_index1;
                    ColliderRecord* c0 = bodies.Resolve(manifold->getBody0(), index0);
                    ColliderRecord* c1 = bodies.Resolve(manifold->getBody1(), index1);
                    counts = c0 && c1 && c0->live && c1->live && !Related(*c0, *c1) && (c0->owner || c1->owner);
                    if (counts) {
                        slot = SlotFor(c0, c1, point.getDistance());
                        flipped = touches[slot].a != c0;
                    }
                }
                if (!counts)
                    continue;
                Touch& touch = touches[slot];
                float& nearest = found[slot].nearest;
                nearest = std::min(nearest, point.getDistance());
                if (point.getDistance() < 0.0f) {
                    // The normal points from body 1 into body 0.
                    glm::vec3 normal = Glm(point.m_normalWorldOnB);
                    if (flipped)
                        normal = -normal;
                    glm::vec3 at = (Glm(point.getPositionWorldOnA()) + Glm(point.getPositionWorldOnB())) * 0.5f;
                    touch.points.push_back({at, normal, point.getDistance()});
                }
            }
        }
    }

    // The touch of the two colliders in this step, made on first use.
    size_t SlotFor(ColliderRecord* c0, ColliderRecord* c1, float distance) {
        ColliderPair pair = ColliderPair::Of(c0->id, c1->id);
        uint64_t key = (uint64_t(pair.a) << 32) | pair.b;
        auto [it, added] = touchIndex.try_emplace(key, touchCount);
        if (added) {
            if (touches.size() <= touchCount)
                touches.emplace_back();
            Touch& touch = touches[touchCount++];
            touch.a = c0->id < c1->id ? c0 : c1;
            touch.b = c0->id < c1->id ? c1 : c0;
            touch.points.clear();
            found.push_back({pair, distance});
        }
        return it->second;
    }

    Contact MakeContact(const Touch& touch, bool fromA) const {
        ColliderRecord* self = fromA ? touch.a : touch.b;
        ColliderRecord* other = fromA ? touch.b : touch.a;
        Contact contact;
        contact.thisCollider = self->collider;
        contact.otherCollider = other->collider;
        contact.otherObject = &other->collider->gameObject();
        contact.otherBody = other->owner ? other->owner->body : nullptr;
        contact.points = touch.points;
        if (!fromA) {
            for (ContactPoint& point : contact.points)
                point.normal = -point.normal;
        }
        glm::vec3 selfVelocity = self->owner ? self->owner->velocityBefore : glm::vec3(0.0f);
        glm::vec3 otherVelocity = other->owner ? other->owner->velocityBefore : glm::vec3(0.0f);
        contact.relativeVelocity = otherVelocity - selfVelocity;
        return contact;
    }

    void Report() {
        std::vector<ColliderPair> overlapping = overlaps.Find(tracker);
        FindTouches();
        ContactTracker::Events events = tracker.Step(std::move(overlapping), found);
        // The contacts are made before any callback, which may switch colliders and bodies off.
        contacts.assign(touchCount * 2, Contact{});
        for (const ContactTracker::Entered& entered : events.contacts) {
            contacts[entered.touch * 2] = MakeContact(touches[entered.touch], true);
            contacts[entered.touch * 2 + 1] = MakeContact(touches[entered.touch], false);
        }
        tracker.Send(events, *this);
    }

    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit* hit) const {
        if (!Finite(origin) || !Finite(direction) || !std::isfinite(maxDistance) || maxDistance <= 0.0f)
            return false;
        float length = glm::length(direction);
        if (length < 1e-12f)
            return false;
        direction /= length;
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            int part = -1;
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
                part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
                return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
            }
        };
        btVector3 from = Bt(origin), to = Bt(origin + direction * maxDistance);
        Callback callback(from, to);
        callback.m_collisionFilterMask = ~BodySync::kTriggerGroup;
        dynamics.rayTest(from, to, callback);
        if (!callback.hasHit())
            return false;
        ColliderRecord* rec = bodies.Resolve(callback.m_collisionObject, callback.part);
        if (!rec || !rec->live || !rec->collider)
            return false;
        if (hit) {
            hit->collider = rec->collider;
            hit->point = Glm(callback.m_hitPointWorld);
            hit->normal = Glm(callback.m_hitNormalWorld.normalized());
            hit->distance = callback.m_closestHitFraction * maxDistance;
        }
        return true;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : FrameSystem(world), _impl(std::make_unique<Impl>(world)) {
    _impl->dynamics.setGravity(Bt(_gravity));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    if (!Finite(gravity)) {
        world().log().Write("PhysicsWorld: gravity must be finite; keeping " + Format(_gravity.x) + ", " +
                            Format(_gravity.y) + ", " + Format(_gravity.z));
        return;
    }
    _gravity = gravity;
    _impl->dynamics.setGravity(Bt(gravity));
}

void PhysicsWorld::SetKeepEveryPair(bool keep) {
    _impl->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(keep ? nullptr : &_impl->filter);
    _impl->bodies.RefilterAll();
}

int PhysicsWorld::pairCount() const {
    return _impl->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}

void PhysicsWorld::FixedStep(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f)
        return;
    _impl->bodies.Sync(dt, _gravity, _impl->tracker);
    // One step of exactly dt: no substeps, no interpolation.
    _impl->dynamics.stepSimulation(dt, 0);
    ++_steps;
    _impl->bodies.WriteBack();
    _impl->Report();
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit* hit) const {
    return _impl->Raycast(origin, direction, maxDistance, hit);
}

void PhysicsWorld::Add(Collider& collider) {
    _impl->bodies.Add(collider);
}
void PhysicsWorld::Remove(Collider& collider) {
    _impl->Remove(collider);
}
void PhysicsWorld::Forget(Collider& collider) {
    _impl->Forget(collider);
}
void PhysicsWorld::Add(Rigidbody& body) {
    _impl->bodies.Add(body);
}
void PhysicsWorld::Remove(Rigidbody& body) {
    _impl->bodies.Remove(body);
}

} // namespace lr
