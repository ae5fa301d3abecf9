// One physics step of a busy road: 30 dynamic bodies, 20 kinematic ones carried by transform (as followers carry
// cars), and 10 triggers (pickups), over a static floor, with the contact and trigger scans included. The cars
// and the pickups have behaviours that hear their contacts and entries, as the game's do, so every pair the
// simulation alone would test is tested here too.

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Counts the contacts it hears. The benchmarks don't read the count; the override is there so that
// each car has a listener for its contacts.
class Bumps : public lr::Behaviour {
public:
    int64_t count = 0;

protected:
    void OnContactEnter(const lr::Contact&) override { ++count; }
};

class Entries : public lr::Behaviour {
public:
    int64_t count = 0;

protected:
    void OnTriggerEnter(lr::Collider&) override { ++count; }
};

// A grid of 6 columns, 3 apart, and rows 4 apart. Bomb 7 is in column 1 of row 1, at (-4.5, 0.51,
// 4). Bombs are 1 unit across and the floor's top is at y = 0, so row 0 starts resting on it and
// each later row starts 0.01 higher.
glm::vec3 BombAt(int i) {
    return {float(i % 6) * 3.0f - 7.5f, 0.5f + float(i / 6) * 0.01f, float(i / 6) * 4.0f};
}
// Two rows of 5, at z = 2 and z = 10; coin 7 is at (0, 1, 10).
glm::vec3 CoinAt(int i) {
    return {float(i % 5) * 4.0f - 8.0f, 1.0f, float(i / 5) * 8.0f + 2.0f};
}
// Cars weave through the bombs and coins, so contacts and trigger entries keep happening.
glm::vec3 CarAt(size_t i, int64_t step) {
    // Seconds of simulated time: 0.02 is the length both Step methods simulate, so the two must
    // change together. The pose depends only on the index and the step, which gives both roads the
    // same traffic.
    double t = double(step) * 0.02;
    // Each car sways up to 2 units around its column; adding the index to the angle keeps the cars
    // out of phase. Car 7 at step 0 has x = 0 + 2 * sin(7), about 1.31.
    float x = float(i % 5) * 4.0f - 8.0f + 2.0f * float(std::sin(t * 1.3 + double(i)));
    float z = float(i / 5) * 5.0f + 3.0f * float(std::sin(t * 0.7 + double(i) * 0.5));
    return {x, 0.7f, z};
}

struct Road {
    lr::World world{1};
    std::vector<lr::GameObject*> cars;
    int64_t step = 0;

    Road() {
        world.Register<lr::PhysicsWorld>();
        lr::GameObject* floor = world.CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<lr::BoxCollider>(glm::vec3(200, 1, 200));
        for (int i = 0; i < 30; ++i) {
            lr::GameObject* bomb = world.CreateObject("Bomb");
            bomb->transform().SetPosition(BombAt(i));
            // Odd bombs are spheres and even ones boxes, 15 of each, so both kinds of shape test
            // are in the cost. BulletRoad splits them the same way.
            if (i % 2) {
                bomb->AddComponent<lr::SphereCollider>(0.5f);
            } else {
                bomb->AddComponent<lr::BoxCollider>(glm::vec3(1.0f));
            }
            bomb->AddComponent<lr::Rigidbody>();
        }
        for (int i = 0; i < 20; ++i) {
            lr::GameObject* car = world.CreateObject("Car");
            car->AddComponent<lr::BoxCollider>(glm::vec3(1.8f, 1.4f, 4.0f));
            car->AddComponent<lr::Rigidbody>()->isKinematic = true;
            car->AddComponent<Bumps>();
            cars.push_back(car);
        }
        for (int i = 0; i < 10; ++i) {
            lr::GameObject* coin = world.CreateObject("Coin");
            coin->transform().SetPosition(CoinAt(i));
            coin->AddComponent<lr::BoxCollider>(glm::vec3(1.0f))->isTrigger = true;
            coin->AddComponent<Entries>();
        }
        // Two simulated seconds, so that the bombs' first drop and first shoves are over before
        // timing starts. The step counter stands at 100 afterwards, and the cars carry on from
        // there.
        for (int i = 0; i < 100; ++i)
            Step(); // settle
    }

    // Places the cars first, so that the physics step sees this step's poses. It calls the physics
    // system directly instead of running a frame, which keeps other frame work out of the time.
    void Step() {
        for (size_t i = 0; i < cars.size(); ++i)
            cars[i]->transform().SetPosition(CarAt(i, step));
        world.System<lr::PhysicsWorld>().FixedStep(0.02f);
        ++step;
    }
};

// The same scene in Bullet alone (triggers as no-response objects), for the cost of our layer on top.
struct BulletRoad {
    // The order of the members matters. The world is built from the four objects above it, so they
    // must come first; bodies come after shapes, so that they are destroyed before the shapes they
    // point to.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> cars;
    int64_t step = 0;
    int touching = 0; // pairs with a point of contact after the last step

    // Takes ownership of the shape; the returned pointer stays valid as long as this road does. A
    // mass of 0 makes a body that forces don't move, and its inertia is left at zero.
    btRigidBody* Add(btCollisionShape* shape, float mass, glm::vec3 at, int flags) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        bodies.emplace_back(std::make_unique<btRigidBody>(info));
        // Adds to the flags instead of replacing them, because Bullet has already marked a body of
        // zero mass as static.
        bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() | flags);
        // Bullet puts bodies to sleep when they seem still; a kinematic one has to stay awake for
        // its moves to keep taking effect.
        if (flags & btCollisionObject::CF_KINEMATIC_OBJECT)
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        // Group 1 with every mask bit set lets all pairs past the broadphase filter. Bullet's
        // default groups would leave out pairs of bodies without mass, such as a car and a coin.
        world.addRigidBody(bodies.back().get(), 1, -1);
        return bodies.back().get();
    }

    BulletRoad() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet's boxes take half extents, so this is the 200 by 1 by 200 floor of Road, with its
        // top at y = 0. The cars and coins below are halved in the same way.
        Add(new btBoxShape(btVector3(100, 0.5f, 100)), 0, {0, -0.5f, 0}, 0);
        for (int i = 0; i < 30; ++i) {
            btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(new btSphereShape(0.5f))
                                            : new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
            Add(shape, 1, BombAt(i), 0);
        }
        for (size_t i = 0; i < 20; ++i)
            cars.push_back(Add(new btBoxShape(btVector3(0.9f, 0.7f, 2.0f)), 0, CarAt(i, 0),
                               btCollisionObject::CF_KINEMATIC_OBJECT));
        for (int i = 0; i < 10; ++i)
            Add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), 0, CoinAt(i), btCollisionObject::CF_NO_CONTACT_RESPONSE);
        for (int i = 0; i < 100; ++i)
            Step();
    }

    // Runs before any member is destroyed, so the world lets go of each body while both still
    // exist.
    ~BulletRoad() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    void Step() {
        for (size_t i = 0; i < cars.size(); ++i) {
            glm::vec3 at = CarAt(i, step);
            btTransform pose = btTransform::getIdentity();
            pose.setOrigin(btVector3(at.x, at.y, at.z));
            cars[i]->setWorldTransform(pose);
        }
        // With 0 substeps Bullet takes one step of exactly 0.02 s. Its default fixed step of 1/60
        // s would leave a remainder to carry over, and the two roads would no longer do equal
        // work.
        world.stepSimulation(0.02f, 0);
        ++step;
        touching = 0;
        // Stands in for the contact scan of our layer. A manifold may hold no points, or points
        // still a small distance apart, so a pair counts only when some point has a negative
        // distance, meaning overlap.
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            bool touches = false;
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                touches = touches || manifold->getContactPoint(p).getDistance() < 0;
            touching += touches;
        }
        benchmark::DoNotOptimize(touching);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    // Built outside the timed loop, so neither the setup nor the settling steps are measured.
    Road road;
    for (auto _ : state)
        road.Step();
    state.SetLabel("30 dynamic, 20 kinematic, 10 triggers");
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_BulletAlone(benchmark::State& state) {
    BulletRoad road;
    for (auto _ : state)
        road.Step();
    // The value after the last step only, not an average.
    state.counters["touching"] = road.touching;
}
BENCHMARK(BM_BulletAlone)->Unit(benchmark::kMicrosecond);

// Our step and the same step in Bullet alone, taken in turns within one run so both see the same machine: the
// time shown is ours, and `ratio` is ours over Bullet alone's.
void BM_PhysicsStepOverBulletAlone(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // Both roads have taken 100 steps when built and then advance together, so each timed pair of
    // steps has its cars in the same places.
    Road road;
    BulletRoad alone;
    double ours = 0.0, theirs = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        road.Step();
        auto middle = Clock::now();
        alone.Step();
        auto end = Clock::now();
        double step = std::chrono::duration<double>(middle - start).count();
        ours += step;
        theirs += std::chrono::duration<double>(end - middle).count();
        // Only our step is reported, and the library picks the number of iterations from it; the
        // run itself takes longer, since Bullet's step is also made.
        state.SetIterationTime(step);
    }
    // A ratio of the totals, so one slow step weighs only by its time: 60 ms against 50 ms gives
    // 1.2.
    state.counters["ratio"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.SetLabel("goal: ratio <= 1.3");
}
BENCHMARK(BM_PhysicsStepOverBulletAlone)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
