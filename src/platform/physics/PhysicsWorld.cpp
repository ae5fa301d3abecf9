#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace lr {

namespace {

// A pair that touched in the last step stays touching while one of its points is this close (world units), so a
// resting contact that jitters around zero does not enter again and again.
constexpr float kKeepDistance = 0.01f;
// Parts of a body whose place in it moved less than this are not rebuilt.
constexpr float kPartEpsilon = 1e-5f;
// Mesh scales are kept at least this far from zero.
constexpr float kMinimumScale = 1e-4f;

btVector3 Bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
glm::quat Glm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

std::string Format(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

const char* KindName(Collider::Shape::Kind kind) {
    switch (kind) {
    case Collider::Shape::Kind::Box:
        return "BoxCollider";
    case Collider::Shape::Kind::Sphere:
        return "SphereCollider";
    case Collider::Shape::Kind::Capsule:
        return "CapsuleCollider";
    case Collider::Shape::Kind::Mesh:
        return "MeshCollider";
    }
    return "Collider";
}

bool SameShape(const Collider::Shape& a, const Collider::Shape& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction && a.mesh == b.mesh;
}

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

glm::vec3 FreezeMask(Freeze constraints, Freeze x, Freeze y, Freeze z) {
    return {HasAny(constraints, x) ? 0.0f : 1.0f, HasAny(constraints, y) ? 0.0f : 1.0f,
            HasAny(constraints, z) ? 0.0f : 1.0f};
}

} // namespace

struct PhysicsWorld::Impl {
    struct BodyRec;
    struct ColliderRec;

    // What a simulated object's user pointer refers to: a collider of its own, or a body made of parts.
    struct Entry {
        ColliderRec* collider = nullptr;
        BodyRec* body = nullptr;
    };

    // The simulation's copy of one collision mesh, shared by every collider that uses it.
    struct MeshData {
        std::weak_ptr<const CollisionMesh> source;
        std::vector<btScalar> vertices;
        std::vector<int> indices;
        int dropped = 0; // triangles left out
        std::unique_ptr<btTriangleIndexVertexArray> arrays;
        std::unique_ptr<btBvhTriangleMeshShape> shape; // null when no triangle is left
    };

    struct ColliderRec {
        Collider* collider = nullptr; // null once destroyed
        uint32_t id = 0;
        bool live = true; // taking part; false once it left
        Entry entry;
        BodyRec* part = nullptr;  // the body whose shape holds it
        BodyRec* owner = nullptr; // its rigid body: `part`, or the body above a separate trigger or mesh
        bool trigger = false;
        bool built = false;
        Collider::Shape shape; // as built, in world units
        glm::vec3 meshScale{1.0f};
        std::shared_ptr<MeshData> mesh;
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btCollisionObject> object; // only when it is not a part
        bool inWorld = false;
        btTransform local = btTransform::getIdentity(); // as a part: its place in the body
        glm::vec3 lastPosition{0.0f};
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool placed = false;
        bool moved = true; // pose or shape changed in this step
        bool skip = false; // pose not finite in this step
        bool warnedPose = false;
        bool warnedMesh = false;
    };

    struct BodyRec {
        Rigidbody* body = nullptr; // null once it left
        uint32_t id = 0;
        bool live = true;
        Entry entry;
        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = nullptr; // the compound, or the one part's own shape when it sits at the origin
        std::unique_ptr<btRigidBody> rigid;
        std::vector<ColliderRec*> parts;
        bool partsDirty = true;
        bool inWorld = false;
        bool configured = false;
        bool kinematic = false;
        float mass = 1.0f;
        Freeze constraints = Freeze::None;
        glm::vec3 gravity{0.0f};
        glm::vec3 position{0.0f}; // transform pose read in this step
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 lastPosition{0.0f}; // transform pose after the last step
        glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool hasLast = false;
        glm::vec3 velocityBefore{0.0f}; // linear velocity going into the step
        bool skip = false;
        bool warnedPose = false;
        bool warnedMass = false;
        bool warnedSimulation = false;
    };

    struct TriggerPair {
        uint64_t key;
        ColliderRec* a; // lower id
        ColliderRec* b;
    };
    struct PendingExit {
        Collider* leaver;
        Collider* other;
    };
    struct Touch {
        uint64_t key;
        ColliderRec* a; // lower id
        ColliderRec* b;
        float nearest;
        std::vector<ContactPoint> points; // as `a` sees them
    };

    // Leaves out pairs that can never report: two colliders without rigid bodies.
    class Dispatcher : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            auto* ea = static_cast<const Entry*>(a->getUserPointer());
            auto* eb = static_cast<const Entry*>(b->getUserPointer());
            if (ea && eb && !ea->body && !eb->body)
                return false;
            return btCollisionDispatcher::needsCollision(a, b);
        }
    };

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

    World& world;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<ColliderRec>> colliders; // registration order
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<const Collider*, ColliderRec*> liveColliders;
    std::unordered_map<const Rigidbody*, BodyRec*> liveBodies;
    std::unordered_map<const GameObject*, BodyRec*> bodyOf; // rebuilt when bodies come and go
    bool bodyMapDirty = true;
    std::unordered_map<const CollisionMesh*, std::shared_ptr<MeshData>> meshes;
    uint32_t nextId = 1;
    bool aabbsStale = true;

    std::vector<TriggerPair> overlapping; // trigger pairs inside each other after the last step, by key
    std::vector<uint64_t> touching;       // contact pairs touching after the last step, sorted
    std::vector<PendingExit> pendingExits;

    // Scratch, kept between steps to save allocations.
    std::vector<Touch> touches;
    size_t touchCount = 0;
    std::unordered_map<uint64_t, size_t> touchIndex;
    std::vector<int> hits;

    explicit Impl(World& w) : world(w) {}

    ~Impl() {
        for (auto& body : bodies) {
            if (body->inWorld)
                dynamics.removeRigidBody(body->rigid.get());
        }
        for (auto& collider : colliders) {
            if (collider->inWorld)
                dynamics.removeCollisionObject(collider->object.get());
        }
    }

    void Log(const std::string& line) { world.log().Write(line); }

    // --- Registration ----------------------------------------------------------------------------------------

    void Add(Collider& collider) {
        if (liveColliders.count(&collider))
            return;
        auto rec = std::make_unique<ColliderRec>();
        rec->collider = &collider;
        rec->id = nextId++;
        rec->entry.collider = rec.get();
        liveColliders[&collider] = rec.get();
        colliders.push_back(std::move(rec));
    }

    void Remove(Collider& collider) {
        auto it = liveColliders.find(&collider);
        if (it == liveColliders.end())
            return;
        ColliderRec* rec = it->second;
        liveColliders.erase(it);
        rec->live = false;
        // Whatever it was inside of is told it left, at the next step (or when it is destroyed, if sooner).
        std::erase_if(overlapping, [&](const TriggerPair& pair) {
            if (pair.a != rec && pair.b != rec)
                return false;
            ColliderRec* other = pair.a == rec ? pair.b : pair.a;
            pendingExits.push_back({&collider, other->collider});
            return true;
        });
    }

    void Forget(Collider& collider) {
        Remove(collider);
        for (auto& rec : colliders) {
            if (rec->collider == &collider)
                rec->collider = nullptr;
        }
        std::vector<PendingExit> due;
        std::erase_if(pendingExits, [&](const PendingExit& exit) {
            if (exit.leaver != &collider && exit.other != &collider)
                return false;
            due.push_back(exit);
            return true;
        });
        for (const PendingExit& exit : due)
            SendExit(*exit.leaver, *exit.other);
    }

    void Add(Rigidbody& body) {
        if (liveBodies.count(&body))
            return;
        auto rec = std::make_unique<BodyRec>();
        rec->body = &body;
        rec->id = nextId++;
        rec->entry.body = rec.get();
        liveBodies[&body] = rec.get();
        bodies.push_back(std::move(rec));
        bodyMapDirty = true;
    }

    void Remove(Rigidbody& body) {
        auto it = liveBodies.find(&body);
        if (it == liveBodies.end())
            return;
        it->second->live = false;
        it->second->body = nullptr;
        liveBodies.erase(it);
        bodyMapDirty = true;
    }

    // --- Before the step -------------------------------------------------------------------------------------

    void DropTheGone() {
        for (auto& body : bodies) {
            if (body->live)
                continue;
            if (body->inWorld)
                dynamics.removeRigidBody(body->rigid.get());
            body->inWorld = false;
        }
        for (auto& collider : colliders) {
            if (collider->owner && !collider->owner->live)
                collider->owner = nullptr;
            if (collider->part && !collider->part->live)
                collider->part = nullptr;
            if (collider->live)
                continue;
            if (BodyRec* body = collider->part) {
                // Its shape is about to be freed: the body leaves the simulation until its parts are rebuilt.
                body->partsDirty = true;
                if (body->inWorld)
                    dynamics.removeRigidBody(body->rigid.get());
                body->inWorld = false;
            }
            if (collider->inWorld)
                dynamics.removeCollisionObject(collider->object.get());
            collider->inWorld = false;
        }
        std::erase_if(colliders, [](const auto& rec) { return !rec->live; });
        std::erase_if(bodies, [](const auto& rec) { return !rec->live; });
        if (bodyMapDirty) {
            bodyMapDirty = false;
            bodyOf.clear();
            for (auto& body : bodies)
                bodyOf.emplace(&body->body->gameObject(), body.get());
        }
    }

    BodyRec* OwnerOf(const Collider& collider) const {
        if (bodyOf.empty())
            return nullptr;
        for (const Transform* t = &collider.transform(); t; t = t->parent()) {
            auto it = bodyOf.find(&t->gameObject());
            if (it != bodyOf.end())
                return it->second;
        }
        return nullptr;
    }

    std::shared_ptr<MeshData> MeshFor(const std::shared_ptr<const CollisionMesh>& source) {
        auto it = meshes.find(source.get());
        if (it != meshes.end() && it->second->source.lock() == source)
            return it->second;
        std::erase_if(meshes, [](const auto& entry) { return entry.second->source.expired(); });

        auto data = std::make_shared<MeshData>();
        data->source = source;
        const auto& vertices = source->vertices;
        const auto& indices = source->indices;
        data->vertices.reserve(vertices.size() * 3);
        for (glm::vec3 v : vertices)
            data->vertices.insert(data->vertices.end(), {v.x, v.y, v.z});
        size_t triangles = indices.size() / 3;
        data->dropped = static_cast<int>(indices.size() % 3 != 0);
        for (size_t t = 0; t < triangles; ++t) {
            bool ok = true;
            for (size_t k = 0; k < 3; ++k) {
                uint32_t index = indices[t * 3 + k];
                ok = ok && index < vertices.size() && Finite(vertices[index]);
            }
            if (!ok) {
                ++data->dropped;
                continue;
            }
            for (size_t k = 0; k < 3; ++k)
                data->indices.push_back(static_cast<int>(indices[t * 3 + k]));
        }
        if (!data->indices.empty()) {
            data->arrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(data->indices.size() / 3), data->indices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(vertices.size()), data->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            data->shape = std::make_unique<btBvhTriangleMeshShape>(data->arrays.get(), true, true);
        }
        meshes[source.get()] = data;
        return data;
    }

    // A shape in world units; null for a mesh collider without triangles (logged once).
    std::unique_ptr<btCollisionShape> BuildShape(ColliderRec& rec, const Collider::Shape& s, glm::vec3 scale) {
        constexpr float half = Collider::kMinimumSize * 0.5f;
        rec.mesh.reset();
        switch (s.kind) {
        case Collider::Shape::Kind::Box:
            return std::make_unique<btBoxShape>(Bt(glm::max(s.size * 0.5f, glm::vec3(half))));
        case Collider::Shape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, half));
        case Collider::Shape::Kind::Capsule: {
            float radius = std::max(s.radius, half);
            float cylinder = std::max(0.0f, s.height - 2.0f * radius);
            if (s.direction == 0)
                return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (s.direction == 2)
                return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
        case Collider::Shape::Kind::Mesh: {
            const std::string& name = rec.collider->gameObject().name();
            if (!s.mesh) {
                if (!rec.warnedMesh)
                    Log("MeshCollider on " + name + " has no mesh; it collides with nothing");
                rec.warnedMesh = true;
                return nullptr;
            }
            rec.mesh = MeshFor(s.mesh);
            if (!rec.warnedMesh && rec.mesh->dropped > 0) {
                Log("MeshCollider on " + name + ": " + std::to_string(rec.mesh->dropped) +
                    " triangles refer to missing or non-finite vertices; they are left out");
            }
            if (!rec.warnedMesh && !rec.mesh->shape) {
                Log("MeshCollider on " + name + " has no triangles; it collides with nothing");
            }
            rec.warnedMesh = true;
            if (!rec.mesh->shape)
                return nullptr;
            glm::vec3 safe = glm::sign(scale) * glm::max(glm::abs(scale), glm::vec3(kMinimumScale));
            for (int axis = 0; axis < 3; ++axis) {
                if (scale[axis] == 0.0f)
                    safe[axis] = kMinimumScale;
            }
            return std::make_unique<btScaledBvhTriangleMeshShape>(rec.mesh->shape.get(), Bt(safe));
        }
        }
        return nullptr;
    }

    void SyncCollider(ColliderRec& rec) {
        rec.moved = false;
        rec.skip = false;
        Collider& collider = *rec.collider;
        const Transform& t = collider.transform();
        glm::vec3 position = t.position();
        glm::quat rotation = t.rotation();
        glm::vec3 scale = t.lossyScale();
        if (!Finite(position) || !Finite(rotation) || !Finite(scale)) {
            if (!rec.warnedPose) {
                Log(std::string(KindName(collider.shape().kind)) + " on " + collider.gameObject().name() +
                    " has a non-finite position, rotation or scale; it is left where it was");
            }
            rec.warnedPose = true;
            rec.skip = true;
            rec.placed = false; // counts as moved when it comes back
            return;
        }
        rec.warnedPose = false;

        BodyRec* owner = OwnerOf(collider);
        rec.owner = owner;
        if (owner && owner->skip) {
            // Its body could not be placed in this step; the collider stays as it was with it.
            rec.skip = true;
            rec.placed = false;
            return;
        }
        Collider::Shape shape = Collider::Scaled(collider.shape(), scale);
        bool trigger = collider.isTrigger;
        bool isMesh = shape.kind == Collider::Shape::Kind::Mesh;
        if (isMesh && owner && !rec.warnedMesh) {
            Log("MeshCollider on " + collider.gameObject().name() +
                " is under a rigid body; meshes are static, so it stays a separate collider");
            rec.warnedMesh = true;
        }
        bool wantPart = owner && !trigger && !isMesh;

        bool shapeChanged = !rec.built || !SameShape(shape, rec.shape) || (isMesh && scale != rec.meshScale);
        if (shapeChanged) {
            if (rec.inWorld)
                dynamics.removeCollisionObject(rec.object.get());
            rec.inWorld = false;
            if (BodyRec* body = rec.part; body && body->inWorld) {
                // The body's shape still holds the old one: take it out until it is rebuilt below.
                dynamics.removeRigidBody(body->rigid.get());
                body->inWorld = false;
                body->partsDirty = true;
            }
            rec.btShape = BuildShape(rec, shape, scale);
            if (rec.object)
                rec.object->setCollisionShape(rec.btShape.get());
            rec.shape = shape;
            rec.meshScale = scale;
            rec.built = true;
            rec.moved = true;
        }

        glm::vec3 framePosition = position + rotation * shape.center;
        if (wantPart) {
            if (rec.inWorld)
                dynamics.removeCollisionObject(rec.object.get());
            rec.inWorld = false;
            btTransform local;
            if (&collider.gameObject() == &owner->body->gameObject()) {
                local = btTransform(btQuaternion::getIdentity(), Bt(shape.center));
            } else {
                glm::quat inverse = glm::inverse(owner->rotation);
                local = btTransform(Bt(glm::normalize(inverse * rotation)),
                                    Bt(inverse * (framePosition - owner->position)));
            }
            if (rec.part != owner) {
                if (rec.part)
                    rec.part->partsDirty = true;
                owner->partsDirty = true;
                rec.part = owner;
            } else if (shapeChanged ||
                       (local.getOrigin() - rec.local.getOrigin()).length2() > kPartEpsilon * kPartEpsilon ||
                       std::abs(std::abs(local.getRotation().dot(rec.local.getRotation())) - 1.0f) > kPartEpsilon) {
                owner->partsDirty = true;
            }
            rec.local = local;
            rec.trigger = false;
            rec.moved = true;
            return;
        }

        if (rec.part) {
            rec.part->partsDirty = true;
            rec.part = nullptr;
        }
        if (!rec.btShape) {
            if (rec.inWorld)
                dynamics.removeCollisionObject(rec.object.get());
            rec.inWorld = false;
            return;
        }
        if (!rec.object) {
            rec.object = std::make_unique<btCollisionObject>();
            rec.object->setCollisionShape(rec.btShape.get());
            rec.object->setUserPointer(&rec.entry);
            rec.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            rec.trigger = false;
            rec.placed = false;
        }
        if (trigger != rec.trigger || shapeChanged) {
            if (rec.inWorld)
                dynamics.removeCollisionObject(rec.object.get());
            rec.inWorld = false;
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (trigger)
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            rec.object->setCollisionFlags(flags);
            rec.trigger = trigger;
            rec.moved = true;
        }
        PlaceObject(rec, framePosition, rotation);
        // Triggers are tested pair by pair after the step and never enter the simulation itself.
        if (!trigger && !rec.inWorld) {
            dynamics.addCollisionObject(rec.object.get(), 1, -1);
            rec.inWorld = true;
        }
    }

    void PlaceObject(ColliderRec& rec, glm::vec3 position, glm::quat rotation) {
        if (rec.placed && position == rec.lastPosition && rotation == rec.lastRotation)
            return;
        btTransform pose(Bt(rotation), Bt(position));
        rec.object->setWorldTransform(pose);
        rec.object->setInterpolationWorldTransform(pose);
        rec.lastPosition = position;
        rec.lastRotation = rotation;
        rec.placed = true;
        rec.moved = true;
    }

    void RebuildParts(BodyRec& body) {
        body.parts.clear();
        for (auto& rec : colliders) {
            if (rec->live && rec->part == &body && rec->btShape)
                body.parts.push_back(rec.get());
        }
        // Child i of the compound is parts[i]; contact points name their child by that index.
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.parts.size()));
        for (ColliderRec* part : body.parts)
            compound->addChildShape(part->local, part->btShape.get());
        body.compound = std::move(compound);
        // The usual body is one collider on its own object: its shape alone is cheaper to simulate.
        bool single = body.parts.size() == 1 && body.parts[0]->local.getOrigin().isZero() &&
                      body.parts[0]->local.getRotation() == btQuaternion::getIdentity();
        body.shape = single ? body.parts[0]->btShape.get() : body.compound.get();
        if (body.rigid)
            body.rigid->setCollisionShape(body.shape);
        body.partsDirty = false;
    }

    float CheckedMass(BodyRec& body) {
        float mass = body.body->mass;
        if (std::isfinite(mass) && mass > 0.0f)
            return mass;
        if (!body.warnedMass) {
            Log("Rigidbody on " + body.body->gameObject().name() + ": mass " + Format(mass) +
                " is not positive; using " + Format(Collider::kMinimumSize));
        }
        body.warnedMass = true;
        return Collider::kMinimumSize;
    }

    void Configure(BodyRec& body, bool kinematic, float mass, glm::vec3 gravity, Freeze constraints) {
        btRigidBody& rigid = *body.rigid;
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
                inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
            }
            btScalar least = 1e-6f * mass;
            inertia.setMax(btVector3(least, least, least));
            rigid.setMassProps(mass, inertia);
            rigid.setCollisionFlags(flags);
        }
        rigid.setGravity(kinematic ? btVector3(0, 0, 0) : Bt(gravity));
        glm::vec3 linear = FreezeMask(constraints, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ);
        glm::vec3 angular = FreezeMask(constraints, Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ);
        rigid.setLinearFactor(Bt(linear));
        rigid.setAngularFactor(Bt(angular));
        rigid.setLinearVelocity(rigid.getLinearVelocity() * Bt(linear));
        rigid.setAngularVelocity(rigid.getAngularVelocity() * Bt(angular));
        rigid.updateInertiaTensor();
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        body.kinematic = kinematic;
        body.mass = mass;
        body.gravity = gravity;
        body.constraints = constraints;
        body.configured = true;
    }

    void SyncBody(BodyRec& body, float dt, glm::vec3 worldGravity) {
        if (body.skip) {
            // Its shape may name parts that are gone; it sits this step out rather than use them.
            if (body.partsDirty && body.inWorld) {
                dynamics.removeRigidBody(body.rigid.get());
                body.inWorld = false;
            }
            return;
        }
        Rigidbody& component = *body.body;
        bool kinematic = component.isKinematic;
        float mass = CheckedMass(body);
        glm::vec3 gravity = component.useGravity ? worldGravity : glm::vec3(0.0f);
        Freeze constraints = component.constraints;

        bool fresh = !body.rigid;
        if (fresh) {
            body.compound = std::make_unique<btCompoundShape>(false);
            body.shape = body.compound.get();
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape);
            info.m_angularDamping = 0.05f;
            body.rigid = std::make_unique<btRigidBody>(info);
            body.rigid->setUserPointer(&body.entry);
            body.rigid->setFlags(body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        bool switched = body.configured && kinematic != body.kinematic;
        bool readd = !body.inWorld || body.partsDirty || switched;
        if (readd && body.inWorld) {
            dynamics.removeRigidBody(body.rigid.get());
            body.inWorld = false;
        }
        if (body.partsDirty)
            RebuildParts(body);
        if (switched) {
            // Either way the body starts the new mode at rest.
            body.rigid->setLinearVelocity(btVector3(0, 0, 0));
            body.rigid->setAngularVelocity(btVector3(0, 0, 0));
            body.rigid->clearForces();
        }
        if (readd || !body.configured || mass != body.mass || gravity != body.gravity ||
            constraints != body.constraints) {
            Configure(body, kinematic, mass, gravity, constraints);
        }

        btTransform target(Bt(body.rotation), Bt(body.position));
        btRigidBody& rigid = *body.rigid;
        if (kinematic) {
            btTransform previous = rigid.getWorldTransform();
            bool teleport = fresh || switched ||
                            (target.getOrigin() - previous.getOrigin()).length() > Rigidbody::kTeleportDistance;
            rigid.setWorldTransform(target);
            // Bullet derives a kinematic body's velocity from these two poses.
            rigid.setInterpolationWorldTransform(teleport ? target : previous);
            body.velocityBefore = teleport ? glm::vec3(0.0f) : Glm((target.getOrigin() - previous.getOrigin()) / dt);
        } else {
            bool movedOutside =
                !body.hasLast || body.position != body.lastPosition || body.rotation != body.lastRotation;
            if (fresh || switched || movedOutside) {
                rigid.setWorldTransform(target);
                rigid.setInterpolationWorldTransform(target);
                rigid.updateInertiaTensor();
            }
        }
        if (readd) {
            dynamics.addRigidBody(body.rigid.get(), 1, -1);
            body.inWorld = true;
        }

        if (!kinematic) {
            btVector3 linear = rigid.getLinearFactor();
            btVector3 angular = rigid.getAngularFactor();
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
            body.velocityBefore = Glm(rigid.getLinearVelocity());
        }
        component._newVelocity.reset();
        component._newAngularVelocity.reset();
        component._force = component._torque = component._impulse = component._angularImpulse = glm::vec3(0.0f);
    }

    void Sync(float dt, glm::vec3 gravity) {
        DropTheGone();
        for (auto& body : bodies) {
            const Transform& t = body->body->transform();
            body->position = t.position();
            body->rotation = t.rotation();
            body->skip = !Finite(body->position) || !Finite(body->rotation);
            if (body->skip && !body->warnedPose) {
                Log("Rigidbody on " + body->body->gameObject().name() +
                    " has a non-finite position or rotation; it is left where it was");
            }
            body->warnedPose = body->skip;
        }
        for (auto& rec : colliders)
            SyncCollider(*rec);
        for (auto& body : bodies)
            SyncBody(*body, dt, gravity);
    }

    // --- After the step --------------------------------------------------------------------------------------

    void WriteBack() {
        for (auto& body : bodies) {
            if (!body->inWorld || body->skip)
                continue;
            btRigidBody& rigid = *body->rigid;
            Rigidbody& component = *body->body;
            if (!body->kinematic) {
                const btTransform& pose = rigid.getWorldTransform();
                glm::vec3 position = Glm(pose.getOrigin());
                glm::quat rotation = Glm(pose.getRotation());
                if (!Finite(position) || !Finite(rotation) || !Finite(Glm(rigid.getLinearVelocity())) ||
                    !Finite(Glm(rigid.getAngularVelocity()))) {
                    if (!body->warnedSimulation) {
                        Log("Rigidbody on " + component.gameObject().name() +
                            " was driven to a non-finite pose; it is put back where it was, at rest");
                    }
                    body->warnedSimulation = true;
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
            }
            component._velocity = Glm(rigid.getLinearVelocity());
            component._angularVelocity = Glm(rigid.getAngularVelocity());
        }
        // Read back after all writes, so a body under another moved body compares against what it really has.
        for (auto& body : bodies) {
            if (!body->inWorld || body->skip || body->kinematic)
                continue;
            body->lastPosition = body->body->transform().position();
            body->lastRotation = body->body->transform().rotation();
            body->hasLast = true;
        }
        // Separate triggers and meshes under moved dynamic bodies follow them before the trigger tests.
        for (auto& rec : colliders) {
            if (!rec->live || rec->skip || !rec->object || !rec->owner || rec->owner->kinematic)
                continue;
            const Transform& t = rec->collider->transform();
            glm::vec3 position = t.position();
            glm::quat rotation = t.rotation();
            if (!Finite(position) || !Finite(rotation))
                continue;
            PlaceObject(*rec, position + rotation * rec->shape.center, rotation);
        }
        aabbsStale = true;
    }

    ColliderRec* Resolve(const btCollisionObject* object, int index) const {
        auto* entry = static_cast<const Entry*>(object->getUserPointer());
        if (!entry)
            return nullptr;
        if (entry->collider)
            return entry->collider;
        const auto& parts = entry->body->parts;
        if (index >= 0 && index < static_cast<int>(parts.size()))
            return parts[index];
        return parts.size() == 1 ? parts[0] : nullptr;
    }

    static bool Related(const ColliderRec& a, const ColliderRec& b) {
        if (&a == &b)
            return true;
        if (a.owner && a.owner == b.owner)
            return true;
        return &a.collider->gameObject() == &b.collider->gameObject();
    }

    void FindTouches() {
        touchCount = 0;
        touchIndex.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            int count = manifold->getNumContacts();
            for (int j = 0; j < count; ++j) {
                const btManifoldPoint& point = manifold->getContactPoint(j);
                if (point.getDistance() >= kKeepDistance)
                    continue;
                ColliderRec* c0 = Resolve(manifold->getBody0(), point.m_index0);
                ColliderRec* c1 = Resolve(manifold->getBody1(), point.m_index1);
                if (!c0 || !c1 || !c0->live || !c1->live || Related(*c0, *c1))
                    continue;
                if (!c0->owner && !c1->owner)
                    continue;
                uint64_t key = PairKey(c0->id, c1->id);
                auto [it, added] = touchIndex.try_emplace(key, touchCount);
                if (added) {
                    if (touches.size() <= touchCount)
                        touches.emplace_back();
                    Touch& touch = touches[touchCount++];
                    touch.key = key;
                    touch.a = c0->id < c1->id ? c0 : c1;
                    touch.b = c0->id < c1->id ? c1 : c0;
                    touch.nearest = point.getDistance();
                    touch.points.clear();
                }
                Touch& touch = touches[it->second];
                touch.nearest = std::min(touch.nearest, point.getDistance());
                if (point.getDistance() < 0.0f) {
                    // The normal points from body 1 into body 0.
                    glm::vec3 normal = Glm(point.m_normalWorldOnB);
                    if (touch.a != c0)
                        normal = -normal;
                    glm::vec3 at = (Glm(point.getPositionWorldOnA()) + Glm(point.getPositionWorldOnB())) * 0.5f;
                    touch.points.push_back({at, normal, point.getDistance()});
                }
            }
        }
    }

    // Every trigger against every simulated object near it. Pairs of two unmoved colliders without rigid bodies
    // keep their last answer.
    std::vector<TriggerPair> FindOverlaps() {
        struct Candidate {
            btCollisionObject* object;
            ColliderRec* single; // a collider of its own, or null for a body
            BodyRec* body;
            btVector3 min, max;
        };
        std::vector<Candidate> candidates;
        std::vector<ColliderRec*> triggers;
        for (auto& rec : colliders) {
            if (!rec->live || rec->skip || !rec->object || !rec->btShape || rec->part)
                continue;
            Candidate c{rec->object.get(), rec.get(), nullptr, {}, {}};
            rec->btShape->getAabb(rec->object->getWorldTransform(), c.min, c.max);
            candidates.push_back(c);
            if (rec->trigger)
                triggers.push_back(rec.get());
        }
        std::vector<TriggerPair> found;
        if (triggers.empty())
            return found;
        for (auto& body : bodies) {
            if (!body->inWorld || body->skip || body->parts.empty())
                continue;
            Candidate c{body->rigid.get(), nullptr, body.get(), {}, {}};
            body->shape->getAabb(body->rigid->getWorldTransform(), c.min, c.max);
            candidates.push_back(c);
        }

        auto overlapped = [&](uint64_t key) {
            auto it = std::lower_bound(overlapping.begin(), overlapping.end(), key,
                                       [](const TriggerPair& pair, uint64_t k) { return pair.key < k; });
            return it != overlapping.end() && it->key == key;
        };
        auto record = [&](ColliderRec* a, ColliderRec* b) {
            if (a->id > b->id)
                std::swap(a, b);
            found.push_back({PairKey(a->id, b->id), a, b});
        };

        for (ColliderRec* trigger : triggers) {
            const Candidate* self = nullptr;
            for (const Candidate& c : candidates) {
                if (c.single == trigger)
                    self = &c;
            }
            for (const Candidate& other : candidates) {
                if (other.single == trigger)
                    continue;
                if (other.single && other.single->trigger && other.single->id < trigger->id)
                    continue; // done
                if (other.body && other.body == trigger->owner)
                    continue;
                if (other.single && Related(*trigger, *other.single))
                    continue;
                if (!TestAabbAgainstAabb2(self->min, self->max, other.min, other.max))
                    continue;
                if (other.single && !other.single->owner && !trigger->owner && !trigger->moved &&
                    !other.single->moved) {
                    if (overlapped(PairKey(trigger->id, other.single->id)))
                        record(trigger, other.single);
                    continue;
                }
                const btTransform& at = trigger->object->getWorldTransform();
                bool convex = trigger->btShape->isConvex() && (!other.single || other.single->btShape->isConvex());
                if (convex && other.single) {
                    if (ConvexOverlap(*static_cast<const btConvexShape*>(trigger->btShape.get()), at,
                                      *static_cast<const btConvexShape*>(other.single->btShape.get()),
                                      other.object->getWorldTransform())) {
                        record(trigger, other.single);
                    }
                    continue;
                }
                if (convex) {
                    for (ColliderRec* part : other.body->parts) {
                        if (Related(*trigger, *part))
                            continue;
                        btTransform partPose = other.object->getWorldTransform() * part->local;
                        if (ConvexOverlap(*static_cast<const btConvexShape*>(trigger->btShape.get()), at,
                                          *static_cast<const btConvexShape*>(part->btShape.get()), partPose)) {
                            record(trigger, part);
                        }
                    }
                    continue;
                }
                // A mesh on either side: the full pair test.
                hits.clear();
                OverlapCallback callback;
                callback.other = other.object;
                callback.hits = &hits;
                dynamics.contactPairTest(trigger->object.get(), other.object, callback);
                if (hits.empty())
                    continue;
                if (other.single) {
                    record(trigger, other.single);
                    continue;
                }
                for (int index : hits) {
                    ColliderRec* part = Resolve(other.object, index);
                    if (part && !Related(*trigger, *part))
                        record(trigger, part);
                }
            }
        }
        std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.key < y.key; });
        found.erase(
            std::unique(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.key == y.key; }),
            found.end());
        return found;
    }

    void SendExit(Collider& leaver, Collider& other) {
        world.SendTriggerExit(other.gameObject(), leaver);
        world.SendTriggerExit(leaver.gameObject(), other);
    }

    Contact MakeContact(const Touch& touch, bool fromA) const {
        ColliderRec* self = fromA ? touch.a : touch.b;
        ColliderRec* other = fromA ? touch.b : touch.a;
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
        // Exits owed by colliders that left since the last step.
        std::vector<PendingExit> owed;
        owed.swap(pendingExits);

        std::vector<TriggerPair> now = FindOverlaps();
        std::vector<TriggerPair> exits, enters;
        auto byKey = [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; };
        std::set_difference(overlapping.begin(), overlapping.end(), now.begin(), now.end(), std::back_inserter(exits),
                            byKey);
        std::set_difference(now.begin(), now.end(), overlapping.begin(), overlapping.end(), std::back_inserter(enters),
                            byKey);
        overlapping = std::move(now);

        FindTouches();
        std::vector<uint64_t> nowTouching;
        std::vector<const Touch*> entered;
        for (size_t i = 0; i < touchCount; ++i) {
            const Touch& touch = touches[i];
            bool before = std::binary_search(touching.begin(), touching.end(), touch.key);
            if (touch.nearest < 0.0f || before)
                nowTouching.push_back(touch.key);
            if (!before && touch.nearest < 0.0f)
                entered.push_back(&touch);
        }
        std::sort(nowTouching.begin(), nowTouching.end());
        touching = std::move(nowTouching);
        std::sort(entered.begin(), entered.end(), [](const Touch* x, const Touch* y) { return x->key < y->key; });
        std::vector<Contact> contacts;
        contacts.reserve(entered.size() * 2);
        for (const Touch* touch : entered) {
            contacts.push_back(MakeContact(*touch, true));
            contacts.push_back(MakeContact(*touch, false));
        }

        // Callbacks from here on may switch colliders off or add new ones; the lists above are ours.
        for (const PendingExit& exit : owed)
            SendExit(*exit.leaver, *exit.other);
        for (const TriggerPair& pair : exits) {
            if (pair.a->collider && pair.b->collider)
                SendExit(*pair.a->collider, *pair.b->collider);
        }
        for (const TriggerPair& pair : enters) {
            if (!pair.a->live || !pair.b->live) {
                // Switched off by an earlier callback of this step: it never entered, so no exit is owed either.
                std::erase_if(pendingExits, [&](const PendingExit& exit) {
                    return (exit.leaver == pair.a->collider && exit.other == pair.b->collider) ||
                           (exit.leaver == pair.b->collider && exit.other == pair.a->collider);
                });
                continue;
            }
            world.SendTriggerEnter(pair.a->collider->gameObject(), *pair.b->collider);
            world.SendTriggerEnter(pair.b->collider->gameObject(), *pair.a->collider);
        }
        for (size_t i = 0; i < contacts.size(); i += 2) {
            const Touch& touch = *entered[i / 2];
            if (!touch.a->live || !touch.b->live)
                continue;
            world.SendContactEnter(touch.a->collider->gameObject(), contacts[i]);
            world.SendContactEnter(touch.b->collider->gameObject(), contacts[i + 1]);
        }
    }

    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit* hit) {
        if (!Finite(origin) || !Finite(direction) || !std::isfinite(maxDistance) || maxDistance <= 0.0f)
            return false;
        float length = glm::length(direction);
        if (length < 1e-12f)
            return false;
        direction /= length;
        if (aabbsStale) {
            dynamics.updateAabbs();
            aabbsStale = false;
        }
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
        dynamics.rayTest(from, to, callback);
        if (!callback.hasHit())
            return false;
        ColliderRec* rec = Resolve(callback.m_collisionObject, callback.part);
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

void PhysicsWorld::FixedStep(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f)
        return;
    _impl->Sync(dt, _gravity);
    // One step of exactly dt: no substeps, no interpolation.
    _impl->dynamics.stepSimulation(dt, 0);
    ++_steps;
    _impl->WriteBack();
    _impl->Report();
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit* hit) const {
    return _impl->Raycast(origin, direction, maxDistance, hit);
}

void PhysicsWorld::Add(Collider& collider) {
    _impl->Add(collider);
}
void PhysicsWorld::Remove(Collider& collider) {
    _impl->Remove(collider);
}
void PhysicsWorld::Forget(Collider& collider) {
    _impl->Forget(collider);
}
void PhysicsWorld::Add(Rigidbody& body) {
    _impl->Add(body);
}
void PhysicsWorld::Remove(Rigidbody& body) {
    _impl->Remove(body);
}

} // namespace lr
