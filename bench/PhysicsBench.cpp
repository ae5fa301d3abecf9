// One physics step of a busy road: 30 dynamic bodies, 20 kinematic ones carried by transform (as followers carry
// cars), and 10 triggers (pickups), over a static floor, with the contact and trigger scans included.

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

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
            bomb->transform().SetPosition(
                {float(i % 6) * 3.0f - 7.5f, 0.5f + float(i / 6) * 0.01f, float(i / 6) * 4.0f});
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
            cars.push_back(car);
        }
        for (int i = 0; i < 10; ++i) {
            lr::GameObject* coin = world.CreateObject("Coin");
            coin->transform().SetPosition({float(i % 5) * 4.0f - 8.0f, 1.0f, float(i / 5) * 8.0f + 2.0f});
            coin->AddComponent<lr::BoxCollider>(glm::vec3(1.0f))->isTrigger = true;
        }
        MoveCars();
        for (int i = 0; i < 100; ++i)
            Step(); // settle
    }

    // Cars weave through the bombs and coins, so contacts and trigger entries keep happening.
    void MoveCars() {
        double t = double(step) * 0.02;
        for (size_t i = 0; i < cars.size(); ++i) {
            float lane = float(i % 5) * 4.0f - 8.0f;
            float x = lane + 2.0f * float(std::sin(t * 1.3 + double(i)));
            float z = float(i / 5) * 5.0f + 3.0f * float(std::sin(t * 0.7 + double(i) * 0.5));
            cars[i]->transform().SetPosition({x, 0.7f, z});
        }
    }

    void Step() {
        MoveCars();
        world.System<lr::PhysicsWorld>().FixedStep(0.02f);
        ++step;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Road road;
    for (auto _ : state)
        road.Step();
    state.SetLabel("30 dynamic, 20 kinematic, 10 triggers");
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same scene in Bullet alone (triggers as no-response objects), for the cost of our layer on top.
void BM_BulletAlone(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](btCollisionShape* shape, float mass, btVector3 at, int flags) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.emplace_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() | flags);
        if (flags & btCollisionObject::CF_KINEMATIC_OBJECT)
            bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get(), 1, -1);
        return bodies.back().get();
    };
    add(new btBoxShape(btVector3(100, 0.5f, 100)), 0, btVector3(0, -0.5f, 0), 0);
    for (int i = 0; i < 30; ++i) {
        btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(new btSphereShape(0.5f))
                                        : new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
        add(shape, 1, btVector3(float(i % 6) * 3.0f - 7.5f, 0.5f, float(i / 6) * 4.0f), 0);
    }
    std::vector<btRigidBody*> cars;
    auto carAt = [](size_t i, double t) {
        float x = float(i % 5) * 4.0f - 8.0f + 2.0f * float(std::sin(t * 1.3 + double(i)));
        float z = float(i / 5) * 5.0f + 3.0f * float(std::sin(t * 0.7 + double(i) * 0.5));
        return btVector3(x, 0.7f, z);
    };
    for (size_t i = 0; i < 20; ++i) {
        cars.push_back(
            add(new btBoxShape(btVector3(0.9f, 0.7f, 2.0f)), 0, carAt(i, 0.0), btCollisionObject::CF_KINEMATIC_OBJECT));
    }
    for (int i = 0; i < 10; ++i) {
        add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), 0,
            btVector3(float(i % 5) * 4.0f - 8.0f, 1.0f, float(i / 5) * 8.0f + 2.0f),
            btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    int64_t step = 0;
    auto once = [&] {
        double t = double(step++) * 0.02;
        for (size_t i = 0; i < cars.size(); ++i) {
            btTransform pose = btTransform::getIdentity();
            pose.setOrigin(carAt(i, t));
            cars[i]->setWorldTransform(pose);
        }
        world.stepSimulation(0.02f, 0);
        int touching = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                touching += manifold->getContactPoint(p).getDistance() < 0;
        }
        benchmark::DoNotOptimize(touching);
    };
    for (int i = 0; i < 100; ++i)
        once();
    for (auto _ : state)
        once();
    int manifolds = 0;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        manifolds += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
    state.counters["touching"] = manifolds;
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
}
BENCHMARK(BM_BulletAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
