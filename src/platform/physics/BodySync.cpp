/*
 * Mirrors colliders and rigid bodies into a Bullet world and carries the simulated motion back.
 * Add and Remove only touch the records. Sync, run before a step, drops records that left, reads
 * the poses, settles whether each collider is part of a body's shape or an object of its own, and
 * then updates the bodies. WriteBack, run after the step, copies poses and velocities to the
 * components and moves the separate colliders that follow a body. Flags in the shared records,
 * such as partsDirty, skip and inWorld, carry decisions from one stage to the next.
 */
#include "platform/physics/BodySync.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lr {

namespace {

// Parts of a body whose place in it moved less than this are not rebuilt.
constexpr float kPartEpsilon = 1e-5f;

std::string Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Equal to the bit, so that what was worked out from one is exactly what the other would give (a plain == takes
// 0 and -0 for one number).
bool SameBits(glm::vec3 a, glm::vec3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const Collider::Shape& a, const Collider::Shape& b) {
    return a.kind == b.kind && a.direction == b.direction && a.mesh == b.mesh && SameBits(a.center, b.center) &&
           SameBits(a.size, b.size) && SameBits(a.radius, b.radius) && SameBits(a.height, b.height);
}

// Gives 0 for a frozen axis and 1 for a free one, the form Bullet's factors take: freezing only y
// gives (1, 0, 1).
glm::vec3 FreezeMask(Freeze constraints, Freeze x, Freeze y, Freeze z) {
    return {HasAny(constraints, x) ? 0.0f : 1.0f, HasAny(constraints, y) ? 0.0f : 1.0f,
            HasAny(constraints, z) ? 0.0f : 1.0f};
}

// Wakes each sleeping dynamic body that a broadphase box test finds.
struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        // upcast gives null for anything but a rigid body, so separate colliders are passed over.
        btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (body && !body->isStaticOrKinematicObject() && !body->isActive())
            body->activate(true);
        return true;
    }
};

} // namespace

BodySync::BodySync(btDiscreteDynamicsWorld& dynamics) : _dynamics(dynamics) {}

// Bullet holds plain pointers to objects the records own, so they leave the world before the
// records are freed.
BodySync::~BodySync() {
    for (auto& body : _bodies) {
        if (body->inWorld)
            _dynamics.removeRigidBody(body->rigid.get());
    }
    for (auto& collider : _colliders) {
        if (collider->inWorld)
            _dynamics.removeCollisionObject(collider->object.get());
    }
}

// --- Registration ------------------------------------------------------------------------------------------------

void BodySync::Add(Collider& collider) {
    // A live collider keeps its record and id. Added again after a Remove, it gets a new record
    // and id while the old one may still be held, which is why IdsOf can return several.
    if (_liveColliders.count(&collider))
        return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->id = _nextId++;
    // Bullet's user pointer will refer to this member, so its address must not change. The records
    // sit behind unique_ptr, so the vector can grow without moving them.
    rec->simulated.collider = rec.get();
    _liveColliders[&collider] = rec.get();
    _byId[rec->id] = rec.get();
    _colliders.push_back(std::move(rec));
}

// Only marks the record as gone and returns its id, or 0 for a collider that is not live. The
// Bullet object stays in the world until DropTheGone runs in the next Sync.
ColliderId BodySync::Remove(Collider& collider) {
    auto it = _liveColliders.find(&collider);
    if (it == _liveColliders.end())
        return 0;
    ColliderRecord* rec = it->second;
    _liveColliders.erase(it);
    rec->live = false;
    return rec->id;
}

std::vector<ColliderId> BodySync::IdsOf(const Collider& collider) const {
    std::vector<ColliderId> ids;
    for (const auto& rec : _colliders) {
        if (rec->collider == &collider)
            ids.push_back(rec->id);
    }
    return ids;
}

// Cuts the link to the component but keeps the records, so their ids can still be found. Remove
// has to come first: SyncCollider dereferences the pointer of a live record.
void BodySync::Forget(const Collider& collider) {
    for (auto& rec : _colliders) {
        if (rec->collider == &collider)
            rec->collider = nullptr;
    }
}

void BodySync::Add(Rigidbody& body) {
    if (_liveBodies.count(&body))
        return;
    auto rec = std::make_unique<BodyRecord>();
    rec->body = &body;
    rec->id = _nextId++;
    rec->simulated.body = rec.get();
    _liveBodies[&body] = rec.get();
    _bodies.push_back(std::move(rec));
    // Colliders find their body through _bodyOf, which DropTheGone rebuilds once however many
    // bodies came or went.
    _bodyMapDirty = true;
}

void BodySync::Remove(Rigidbody& body) {
    auto it = _liveBodies.find(&body);
    if (it == _liveBodies.end())
        return;
    it->second->live = false;
    // Cleared at once, unlike a collider's pointer, so the record must be dropped before a loop
    // reads its component; Sync does that first.
    it->second->body = nullptr;
    _liveBodies.erase(it);
    _bodyMapDirty = true;
}

ColliderRecord* BodySync::Find(ColliderId id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

// Turns an object from a Bullet contact or query into a collider record. A separate collider is
// named directly; for a body, the child index picks the part.
ColliderRecord* BodySync::Resolve(const btCollisionObject* object, int index) const {
    auto* simulated = static_cast<const SimulatedObject*>(object->getUserPointer());
    if (!simulated)
        return nullptr;
    if (simulated->collider)
        return simulated->collider;
    const auto& parts = simulated->body->parts;
    if (index >= 0 && index < static_cast<int>(parts.size()))
        return parts[index];
    // A body of one part may use that part's shape without a compound, and then the index names no
    // child. With several parts such an index is ambiguous and gives null.
    return parts.size() == 1 ? parts[0] : nullptr;
}

// Wakes the sleeping bodies whose boxes touch this object's box, so that what rested on it reacts
// when it goes or moves. The box is the one stored in the broadphase, so callers must mind when it
// is updated.
void BodySync::WakeAround(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy)
        return;
    Waker waker;
    _dynamics.getBroadphase()->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

// --- Before the step ---------------------------------------------------------------------------------------------

void BodySync::TakeOut(ColliderRecord& rec) {
    if (!rec.inWorld)
        return;
    // Comes before the removal, which takes away the broadphase box that WakeAround needs.
    // Triggers hold nothing up, so they wake nothing.
    if (!rec.trigger)
        WakeAround(*rec.object);
    _dynamics.removeCollisionObject(rec.object.get());
    rec.inWorld = false;
}

void BodySync::TakeOut(BodyRecord& body) {
    if (!body.inWorld)
        return;
    WakeAround(*body.rigid);
    _dynamics.removeRigidBody(body.rigid.get());
    body.inWorld = false;
}

void BodySync::AddObject(ColliderRecord& rec) {
    // The mask of -1 has all bits set, so from this side the groups rule out no pair.
    _dynamics.addCollisionObject(rec.object.get(), rec.trigger ? kTriggerGroup : kSolidGroup, -1);
    // Colliders of their own never move by themselves: they keep still in the simulation until placed again.
    rec.object->forceActivationState(ISLAND_SLEEPING);
    _dynamics.updateSingleAabb(rec.object.get());
    rec.inWorld = true;
    if (!rec.trigger)
        WakeAround(*rec.object);
}

// Works in an order that leaves no pointer to a freed record: bodies leave the world, colliders
// let go of dead bodies, dead colliders leave, and only then are the records erased.
void BodySync::DropTheGone(const ContactTracker& tracker) {
    for (auto& body : _bodies) {
        if (!body->live)
            TakeOut(*body);
    }
    for (auto& collider : _colliders) {
        if (collider->owner && !collider->owner->live)
            collider->owner = nullptr;
        if (collider->part && !collider->part->live)
            collider->part = nullptr;
        if (collider->live)
            continue;
        if (BodyRecord* body = collider->part) {
            // Its shape is about to be freed: the body leaves the simulation until its parts are rebuilt.
            body->partsDirty = true;
            TakeOut(*body);
            collider->part = nullptr;
        }
        // Does nothing for a collider that was only a body's part, since it has no object in the
        // world.
        TakeOut(*collider);
    }
    // A record that left is kept while an exit owed still names it.
    std::erase_if(_colliders, [&](const auto& rec) {
        if (rec->live || tracker.Owes(rec->id))
            return false;
        // The map does not own the record, so both go together. Until then Find still answers for
        // the id.
        _byId.erase(rec->id);
        return true;
    });
    std::erase_if(_bodies, [](const auto& rec) { return !rec->live; });
    // Follows the erase, so only live bodies, whose component pointer is set, enter the map. The
    // raised version makes each collider look up its owner again in SyncCollider.
    if (_bodyMapDirty) {
        _bodyMapDirty = false;
        ++_bodiesVersion;
        _bodyOf.clear();
        for (auto& body : _bodies)
            _bodyOf.emplace(&body->body->gameObject(), body.get());
    }
}

// Walks from the collider's object up through its parents and returns the first body met, so the
// nearest one wins.
BodyRecord* BodySync::OwnerOf(const Collider& collider) const {
    if (_bodyOf.empty())
        return nullptr;
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        auto it = _bodyOf.find(&t->gameObject());
        if (it != _bodyOf.end())
            return it->second;
    }
    return nullptr;
}

// Brings one collider up to date: pose, owner, scaled shape, Bullet shape, then its role. A solid
// shape other than a mesh becomes a part of its owner; a trigger, a mesh or a collider without a
// body gets its own static object. Relies on Sync having read the bodies' poses and reset their
// partsHear first.
void BodySync::SyncCollider(ColliderRecord& rec) {
    rec.moved = false;
    rec.skip = false;
    Collider& collider = *rec.collider;
    const Transform& t = collider.transform();
    bool samePose = rec.poseRead && t.poseVersion() == rec.poseVersion;
    // The version stands for the whole pose, so a collider that stands still reuses the stored
    // values.
    if (!samePose) {
        rec.position = t.position();
        rec.rotation = t.rotation();
        rec.scale = t.lossyScale();
        rec.poseVersion = t.poseVersion();
        rec.poseRead = true;
        rec.poseFinite = Finite(rec.position) && Finite(rec.rotation) && Finite(rec.scale);
    }
    if (!rec.poseFinite) {
        // Reported once per spell: the flag is cleared when the pose is finite again.
        if (!rec.warnedPose) {
            collider.Report("its position, rotation or scale is not finite; it is left where it was");
        }
        rec.warnedPose = true;
        rec.skip = true;
        rec.placed = false; // counts as moved when it comes back
        return;
    }
    rec.warnedPose = false;

    // A body on the collider's own object is the nearest there can be, and stays its owner while the bodies stay
    // as they were: cars move every step, but their colliders keep their body.
    bool ownBody =
        rec.ownerVersion == _bodiesVersion && rec.owner && &rec.owner->body->gameObject() == &collider.gameObject();
    // A changed pose may mean a new parent, hence a new owner. The walk is skipped when the body
    // is on the same object or nothing changed.
    if ((!samePose && !ownBody) || rec.ownerVersion != _bodiesVersion) {
        rec.owner = OwnerOf(collider);
        rec.ownerVersion = _bodiesVersion;
    }
    BodyRecord* owner = rec.owner;
    if (owner && owner->skip) {
        // Its body could not be placed in this step; the collider stays as it was with it.
        rec.skip = true;
        rec.placed = false;
        return;
    }
    Collider::Shape given = collider.shape();
    // Checked apart from the pose, because a collider's fields can change while it stands still.
    if (!rec.scaledRead || !SameBits(given, rec.given) || !SameBits(rec.scale, rec.givenScale)) {
        rec.scaled = Collider::Scaled(given, rec.scale);
        rec.given = std::move(given);
        rec.givenScale = rec.scale;
        rec.scaledRead = true;
    }
    const Collider::Shape& shape = rec.scaled;
    bool trigger = collider.isTrigger;
    bool isMesh = shape.kind == Collider::Shape::Kind::Mesh;
    if (isMesh && owner && !rec.warnedMesh) {
        collider.Report("it is under a rigid body; meshes are static, so it stays a separate collider");
        rec.warnedMesh = true;
    }
    bool wantPart = owner && !trigger && !isMesh;
    const GameObject& object = collider.gameObject();
    PhysicsCallbacks hears = object.physicsCallbacks();
    ContactKindBits kindsHeard = object.kindsHeard();
    ContactKindBits kinds = object.contactKinds();

    // Build gets the scale as well as the shape, so a mesh is also rebuilt when only its scale
    // changed.
    bool shapeChanged =
        !rec.built || !ShapeBuilder::SameShape(shape, rec.shape) || (isMesh && rec.scale != rec.meshScale);
    if (shapeChanged) {
        // Taken out before the old shape is replaced, so Bullet does not simulate with a shape
        // that is gone.
        TakeOut(rec);
        if (BodyRecord* body = rec.part; body && body->inWorld) {
            // The body's shape still holds the old one: take it out until it is rebuilt below.
            TakeOut(*body);
            body->partsDirty = true;
        }
        rec.btShape = _shapes.Build(rec, shape, rec.scale);
        if (rec.object)
            rec.object->setCollisionShape(rec.btShape.get());
        rec.shape = shape;
        rec.meshScale = rec.scale;
        rec.built = true;
        rec.moved = true;
    }

    // The shape is the scaled copy, so only the rotation is applied to its centre: (0, 1, 0)
    // turned 90 degrees about x lies at (0, 0, 1) from the object.
    glm::vec3 framePosition = rec.position + rec.rotation * shape.center;
    if (wantPart) {
        // A part is simulated through its body; an object left from a time as a separate collider
        // would collide a second time.
        TakeOut(rec);
        if (!samePose || shapeChanged || rec.part != owner) {
            btTransform local;
            // Built directly, not through the inverse below, so the rotation is exactly the
            // identity. RebuildParts tests for that exactly before it uses a lone shape without a
            // compound.
            if (&collider.gameObject() == &owner->body->gameObject()) {
                local = btTransform(btQuaternion::getIdentity(), Bt(shape.center));
            } else {
                glm::quat inverse = glm::inverse(owner->rotation);
                // The pose as seen from the body: with an unturned body at (10, 0, 0), a shape
                // centre at (12, 1, 0) gives (2, 1, 0).
                local = btTransform(Bt(glm::normalize(inverse * rec.rotation)),
                                    Bt(inverse * (framePosition - owner->position)));
            }
            if (rec.part != owner) {
                // A collider that changes bodies dirties both: the old body must drop the shape
                // and the new one take it up.
                if (rec.part)
                    rec.part->partsDirty = true;
                owner->partsDirty = true;
                rec.part = owner;
            } else if (shapeChanged ||
                       (local.getOrigin() - rec.local.getOrigin()).length2() > kPartEpsilon * kPartEpsilon ||
                       std::abs(std::abs(local.getRotation().dot(rec.local.getRotation())) - 1.0f) > kPartEpsilon) {
                // The tolerance keeps rounding from forcing a rebuild while the body moves. A
                // quaternion and its negative are the same rotation, hence the absolute value of
                // the dot product.
                owner->partsDirty = true;
            }
            rec.local = local;
        }
        // Gathered from all parts of the body after Sync cleared them. SyncBody puts the totals in
        // the body's pair side, so it must run after the colliders.
        owner->partsHear = owner->partsHear | hears;
        owner->partsKindsHeard |= kindsHeard;
        owner->partsKinds |= kinds;
        rec.trigger = false;
        rec.moved = true;
        return;
    }

    // No longer a part, for example because it became a trigger: the body's shape must be rebuilt
    // without it.
    if (rec.part) {
        rec.part->partsDirty = true;
        rec.part = nullptr;
    }
    // Without a Bullet shape there is nothing to simulate; the collider stays out until a changed
    // shape builds one.
    if (!rec.btShape) {
        TakeOut(rec);
        return;
    }
    if (!rec.object) {
        rec.object = std::make_unique<btCollisionObject>();
        rec.object->setCollisionShape(rec.btShape.get());
        // Resolve reads this pointer to get from the Bullet object back to the record.
        rec.object->setUserPointer(&rec.simulated);
        rec.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        rec.trigger = false;
        rec.placed = false;
    }
    PairSide side{trigger, owner != nullptr, false, hears, kindsHeard, kinds, owner, &object};
    // Bullet filters a pair when it is first formed, not again while it lasts. A change in what
    // the side holds therefore takes the object out, and adding it below forms its pairs anew.
    if (trigger != rec.trigger || shapeChanged || side != rec.simulated.side || _refilterAll) {
        TakeOut(rec);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Contacts are still found with this flag, but they push nothing.
        if (trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rec.object->setCollisionFlags(flags);
        rec.trigger = trigger;
        rec.simulated.side = side;
        rec.moved = true;
    }
    // Placed before it is added, so that it enters the broadphase at its new pose.
    PlaceObject(rec, framePosition, rec.rotation);
    if (!rec.inWorld)
        AddObject(rec);
}

void BodySync::PlaceObject(ColliderRecord& rec, glm::vec3 position, glm::quat rotation) {
    // An exact comparison, so an object that stands still wakes no neighbours and bodies resting
    // on it can sleep.
    if (rec.placed && position == rec.lastPosition && rotation == rec.lastRotation)
        return;
    btTransform pose(Bt(rotation), Bt(position));
    rec.object->setWorldTransform(pose);
    rec.object->setInterpolationWorldTransform(pose);
    rec.lastPosition = position;
    rec.lastRotation = rotation;
    rec.placed = true;
    rec.moved = true;
    if (rec.inWorld) {
        if (!rec.trigger)
            WakeAround(*rec.object); // where it was
        // WakeAround reads the stored box, so it has to run on both sides of this update to reach
        // both places.
        _dynamics.updateSingleAabb(rec.object.get());
        if (!rec.trigger)
            WakeAround(*rec.object); // and where it is
    }
}

// Builds the body's shape anew from its live parts. The body must be out of the world, because its
// old compound is freed here; SyncBody sees to that.
void BodySync::RebuildParts(BodyRecord& body) {
    body.parts.clear();
    for (auto& rec : _colliders) {
        if (rec->live && rec->part == &body && rec->btShape)
            body.parts.push_back(rec.get());
    }
    // Child i of the compound is parts[i]; contact points name their child by that index.
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.parts.size()));
    for (ColliderRecord* part : body.parts)
        compound->addChildShape(part->local, part->btShape.get());
    body.compound = std::move(compound);
    // The usual body is one collider on its own object: its shape alone is cheaper to simulate.
    bool single = body.parts.size() == 1 && body.parts[0]->local.getOrigin().isZero() &&
                  body.parts[0]->local.getRotation() == btQuaternion::getIdentity();
    // The compound is kept even when it is not used, and the lone shape still belongs to its
    // collider's record.
    body.shape = single ? body.parts[0]->btShape.get() : body.compound.get();
    if (body.rigid)
        body.rigid->setCollisionShape(body.shape);
    body.partsDirty = false;
}

float BodySync::CheckedMass(BodyRecord& body) {
    float mass = body.body->mass;
    // Bullet takes a mass of 0 to mean an immovable body, so zero, negative and non-finite masses
    // are replaced by a small positive one.
    if (std::isfinite(mass) && mass > 0.0f)
        return mass;
    if (!body.warnedMass) {
        body.body->Report("mass " + Format(mass) + " is not positive; using " + Format(Collider::kMinimumSize));
    }
    body.warnedMass = true;
    return Collider::kMinimumSize;
}

// Applies mode, mass, gravity and frozen axes together and remembers them. It also wakes the body,
// so SyncBody calls it only on a change; called each step, it would never let the body sleep.
void BodySync::Configure(BodyRecord& body, bool kinematic, float mass, glm::vec3 gravity, Freeze constraints) {
    btRigidBody& rigid = *body.rigid;
    // Worked out before setMassProps, which marks a body of mass 0 as static. Setting the flags
    // afterwards leaves a kinematic body kinematic only.
    int flags =
        rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (!body.parts.empty()) {
            body.shape->calculateLocalInertia(mass, inertia);
        } else {
            // A body without parts has no shape to take inertia from; a mass of 2 gets 0.2 on each
            // axis, so torque can still turn it.
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        }
        // Bullet reads an inertia of 0 as an axis that cannot turn, so each axis gets at least a
        // tiny share of the mass.
        btScalar least = 1e-6f * mass;
        inertia.setMax(btVector3(least, least, least));
        rigid.setMassProps(mass, inertia);
        rigid.setCollisionFlags(flags);
    }
    // Bullet multiplies this acceleration by the mass to get a force, so the mass is set first.
    rigid.setGravity(kinematic ? btVector3(0, 0, 0) : Bt(gravity));
    glm::vec3 linear = FreezeMask(constraints, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ);
    glm::vec3 angular = FreezeMask(constraints, Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ);
    rigid.setLinearFactor(Bt(linear));
    rigid.setAngularFactor(Bt(angular));
    // The factors only limit later pushes. Speed already held along an axis that is now frozen
    // would carry on, so it is removed here.
    rigid.setLinearVelocity(rigid.getLinearVelocity() * Bt(linear));
    rigid.setAngularVelocity(rigid.getAngularVelocity() * Bt(angular));
    rigid.updateInertiaTensor();
    // Kinematic bodies are moved from outside and must never sleep; dynamic ones may, once they rest.
    if (kinematic) {
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.activate(true);
        rigid.setSleepingThresholds(kSleepSpeed, kSleepSpeed);
    }
    body.kinematic = kinematic;
    body.mass = mass;
    body.gravity = gravity;
    body.constraints = constraints;
    body.configured = true;
}

// Creates the Bullet body on first use, applies changed settings, places it, puts it in the world
// and hands over the pushes gathered in the component. The order matters: the shape is needed for
// the inertia, and the mass for the impulses.
void BodySync::SyncBody(BodyRecord& body, float dt, glm::vec3 worldGravity) {
    if (body.skip) {
        // Its shape may name parts that are gone; it sits this step out rather than use them.
        if (body.partsDirty)
            TakeOut(body);
        // The pushes waiting in the component are not cleared on this path, so they act in the
        // next step the body takes part in.
        return;
    }
    Rigidbody& component = *body.body;
    bool kinematic = component.isKinematic;
    float mass = CheckedMass(body);
    glm::vec3 gravity = component.useGravity ? worldGravity : glm::vec3(0.0f);
    Freeze constraints = component.constraints;

    bool fresh = !body.rigid;
    if (fresh) {
        // Bullet wants a shape at construction; an empty compound serves until parts are built.
        // The mass of 0 is likewise replaced by Configure.
        body.compound = std::make_unique<btCompoundShape>(false);
        body.shape = body.compound.get();
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape);
        info.m_angularDamping = 0.05f;
        body.rigid = std::make_unique<btRigidBody>(info);
        body.rigid->setUserPointer(&body.simulated);
        // Otherwise adding the body to the world would overwrite the gravity Configure gave it,
        // and useGravity would have no effect.
        body.rigid->setFlags(body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    // Frozen on every axis, a dynamic body is as immovable as a kinematic one: the simulation cannot push it.
    bool movable = !kinematic && constraints != Freeze::All;
    PairSide side{
        false, true, movable, body.partsHear, body.partsKindsHeard, body.partsKinds, &body, &component.gameObject()};
    bool switched = body.configured && kinematic != body.kinematic;
    bool readd = !body.inWorld || body.partsDirty || switched || side != body.simulated.side || _refilterAll;
    if (readd)
        TakeOut(body);
    body.simulated.side = side;
    // Done while the body is out of the world and before Configure, which takes the inertia from
    // the new shape.
    if (body.partsDirty)
        RebuildParts(body);
    if (switched) {
        // Either way the body starts the new mode at rest.
        body.rigid->setLinearVelocity(btVector3(0, 0, 0));
        body.rigid->setAngularVelocity(btVector3(0, 0, 0));
        body.rigid->clearForces();
    }
    if (readd || !body.configured || mass != body.mass || gravity != body.gravity || constraints != body.constraints) {
        Configure(body, kinematic, mass, gravity, constraints);
    }

    btTransform target(Bt(body.rotation), Bt(body.position));
    btRigidBody& rigid = *body.rigid;
    if (kinematic) {
        btTransform previous = rigid.getWorldTransform();
        // A jump past the limit counts as no motion. Read as motion, 50 units in a step of 0.02
        // would be a speed of 2500.
        bool teleport =
            fresh || switched || (target.getOrigin() - previous.getOrigin()).length() > Rigidbody::kTeleportDistance;
        rigid.setWorldTransform(target);
        // Bullet derives a kinematic body's velocity from these two poses.
        rigid.setInterpolationWorldTransform(teleport ? target : previous);
        // Moving 0.1 units in a step of 0.02 gives 5 units per second. dt must not be 0.
        body.velocityBefore = teleport ? glm::vec3(0.0f) : Glm((target.getOrigin() - previous.getOrigin()) / dt);
    } else {
        // The simulation owns a dynamic body's pose. It is overwritten only when the transform
        // differs from what WriteBack last read, meaning something else moved it; doing so each
        // step would keep the body awake. Its velocity is kept.
        bool movedOutside = !body.hasLast || body.position != body.lastPosition || body.rotation != body.lastRotation;
        if (fresh || switched || movedOutside) {
            rigid.setWorldTransform(target);
            rigid.setInterpolationWorldTransform(target);
            rigid.updateInertiaTensor();
            rigid.activate(true);
        }
    }
    // Added after it is placed, so its first pairs are formed at the target pose.
    if (readd) {
        _dynamics.addRigidBody(body.rigid.get(), kSolidGroup, -1);
        body.inWorld = true;
    }

    if (!kinematic) {
        btVector3 linear = rigid.getLinearFactor();
        btVector3 angular = rigid.getAngularFactor();
        bool pushed = component._newVelocity || component._newAngularVelocity ||
                      component._impulse != glm::vec3(0.0f) || component._angularImpulse != glm::vec3(0.0f) ||
                      component._force != glm::vec3(0.0f) || component._torque != glm::vec3(0.0f);
        // Bullet does not move a sleeping body, so a push has to wake it.
        if (pushed)
            rigid.activate(true);
        // Set velocities go first and impulses add to them: a velocity of 3 and an impulse of 4 on
        // a mass of 2 leave 5. The factor keeps frozen axes at 0.
        if (component._newVelocity)
            rigid.setLinearVelocity(Bt(*component._newVelocity) * linear);
        if (component._newAngularVelocity)
            rigid.setAngularVelocity(Bt(*component._newAngularVelocity) * angular);
        if (component._impulse != glm::vec3(0.0f))
            rigid.applyCentralImpulse(Bt(component._impulse));
        if (component._angularImpulse != glm::vec3(0.0f))
            rigid.applyTorqueImpulse(Bt(component._angularImpulse));
        if (component._force != glm::vec3(0.0f))
            rigid.applyCentralForce(Bt(component._force));
        if (component._torque != glm::vec3(0.0f))
            rigid.applyTorque(Bt(component._torque));
        // Includes set velocities and impulses, but not forces or gravity, which turn into speed
        // only during the step.
        body.velocityBefore = Glm(rigid.getLinearVelocity());
    }
    // Cleared for kinematic bodies too, so pushes given in that mode do not pile up and act when
    // the body turns dynamic.
    component._newVelocity.reset();
    component._newAngularVelocity.reset();
    component._force = component._torque = component._impulse = component._angularImpulse = glm::vec3(0.0f);
}

void BodySync::Sync(float dt, glm::vec3 gravity, const ContactTracker& tracker) {
    // Comes first, because the loops below read components that a removed body no longer has.
    DropTheGone(tracker);
    for (auto& body : _bodies) {
        const Transform& t = body->body->transform();
        body->position = t.position();
        body->rotation = t.rotation();
        // Emptied each step and filled again by SyncCollider, so a part that left no longer
        // counts.
        body->partsHear = PhysicsCallbacks::None;
        body->partsKindsHeard = body->partsKinds = 0;
        body->skip = !Finite(body->position) || !Finite(body->rotation);
        if (body->skip && !body->warnedPose) {
            body->body->Report("its position or rotation is not finite; it is left where it was");
        }
        body->warnedPose = body->skip;
    }
    for (auto& rec : _colliders) {
        if (rec->live)
            SyncCollider(*rec);
    }
    for (auto& body : _bodies)
        SyncBody(*body, dt, gravity);
    // Cleared only after both colliders and bodies have acted on it.
    _refilterAll = false;
}

// --- After the step ----------------------------------------------------------------------------------------------

void BodySync::WriteBack() {
    for (auto& body : _bodies) {
        if (!body->inWorld || body->skip)
            continue;
        btRigidBody& rigid = *body->rigid;
        Rigidbody& component = *body->body;
        // A sleeping body has not moved, so its transform is left untouched. A kinematic one is
        // placed from outside and is not written either.
        if (!body->kinematic && rigid.isActive()) {
            const btTransform& pose = rigid.getWorldTransform();
            glm::vec3 position = Glm(pose.getOrigin());
            glm::quat rotation = Glm(pose.getRotation());
            if (!Finite(position) || !Finite(rotation) || !Finite(Glm(rigid.getLinearVelocity())) ||
                !Finite(Glm(rigid.getAngularVelocity()))) {
                if (!body->warnedSimulation) {
                    component.Report("it was driven to a non-finite pose; it is put back where it was, at rest");
                }
                body->warnedSimulation = true;
                // Goes back to the pose Sync read before this step, which was checked to be
                // finite.
                btTransform back(Bt(body->rotation), Bt(body->position));
                rigid.setWorldTransform(back);
                rigid.setInterpolationWorldTransform(back);
                rigid.setLinearVelocity(btVector3(0, 0, 0));
                rigid.setAngularVelocity(btVector3(0, 0, 0));
                rigid.clearForces();
            } else {
                component.transform().SetPosition(position);
                component.transform().SetRotation(rotation);
            }
            // Its box in the broadphase follows it at once, for the trigger tests and rays after this step.
            _dynamics.updateSingleAabb(&rigid);
        }
        // Read for sleeping and kinematic bodies as well, so the component does not keep an old
        // speed.
        component._velocity = Glm(rigid.getLinearVelocity());
        component._angularVelocity = Glm(rigid.getAngularVelocity());
    }
    // Read back after all writes, so a body under another moved body compares against what it really has.
    for (auto& body : _bodies) {
        if (!body->inWorld || body->skip || body->kinematic)
            continue;
        body->lastPosition = body->body->transform().position();
        body->lastRotation = body->body->transform().rotation();
        body->hasLast = true;
    }
    // Separate triggers and meshes under moved dynamic bodies follow them before the trigger tests.
    for (auto& rec : _colliders) {
        // Colliders without an owner or under a kinematic body were already placed by Sync, and
        // the step does not move them.
        if (!rec->live || rec->skip || !rec->object || !rec->owner || rec->owner->kinematic)
            continue;
        const Transform& t = rec->collider->transform();
        if (t.poseVersion() == rec->poseVersion)
            continue;
        glm::vec3 position = t.position();
        glm::quat rotation = t.rotation();
        if (!Finite(position) || !Finite(rotation))
            continue;
        // rec->poseVersion is left alone, so the next Sync reads the pose again; if nothing moved
        // in between, PlaceObject returns early.
        PlaceObject(*rec, position + rotation * rec->shape.center, rotation);
    }
}

} // namespace lr
