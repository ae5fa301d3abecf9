// The engine runtime's own costs: one frame of a busy scene, and copying a template.
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

class Idle : public lr::Behaviour {
protected:
    void OnFrame() override {}
};

lr::Routine LongWait() {
    co_await lr::Wait::GameSeconds(1e9);
}

// Goal: under 20 us per frame with 1,000 behaviours (empty frame steps) and 100 routines on long game-time waits.
void BM_FrameWith1000BehavioursAnd100Routines(benchmark::State& state) {
    lr::World world(1);
    std::vector<Idle*> behaviours;
    for (int i = 0; i < 1000; ++i) {
        behaviours.push_back(world.CreateObject("Thing" + std::to_string(i))->AddComponent<Idle>());
    }
    for (int i = 0; i < 100; ++i)
        behaviours[i * 10]->StartRoutine(LongWait());
    world.RunFrames(2); // past the start pass
    for (auto _ : state)
        world.Frame();
    if (world.routines().count() != 100)
        state.SkipWithError("the routines ended");
}
BENCHMARK(BM_FrameWith1000BehavioursAnd100Routines)->Unit(benchmark::kMicrosecond);

// A pickup or a piece of scenery: it reacts to contacts and sits still, with no frame or late-frame step of its own.
class Pickup : public lr::Behaviour {
public:
    int value = 1;
};

// A scene that pools fill: 10,000 idle behaviours beside 100 that take every frame step. The frame should cost what
// the 100 cost, not what the 10,100 would.
void BM_FrameWith10000IdleBehaviours(benchmark::State& state) {
    lr::World world(1);
    for (int i = 0; i < 10000; ++i)
        world.CreateObject("Coin" + std::to_string(i))->AddComponent<Pickup>();
    for (int i = 0; i < 100; ++i)
        world.CreateObject("Car" + std::to_string(i))->AddComponent<Idle>();
    world.RunFrames(2); // past the start pass
    for (auto _ : state)
        world.Frame();
}
BENCHMARK(BM_FrameWith10000IdleBehaviours)->Unit(benchmark::kMicrosecond);

class Part : public lr::Behaviour {
public:
    float mass = 1.0f;
};

// Ten handles into its own hierarchy, as a rider or car template wires up wheels, lights and effects.
class Rig : public lr::Behaviour {
public:
    std::vector<lr::Ref<lr::GameObject>> objects; // 6 handles
    lr::Ref<Part> front, rear;                    // 2 handles
    lr::Ref<lr::Transform> seat, exhaust;         // 2 handles
};

// A root with four limbs of four parts each, and three extras under the root: 20 objects, each with a behaviour.
lr::GameObject* MakeTemplate(lr::World& world) {
    lr::GameObject* root = world.CreateTemplate("Car");
    root->AddComponent<Part>();
    std::vector<lr::GameObject*> all{root};
    for (int limb = 0; limb < 4; ++limb) {
        lr::Transform* parent = &root->transform();
        for (int depth = 0; depth < 4; ++depth) {
            lr::GameObject* part = world.CreateObject("Part" + std::to_string(limb) + std::to_string(depth), parent);
            part->transform().SetLocalPosition({limb * 0.5f, depth * 0.25f, 1.0f});
            part->AddComponent<Part>();
            all.push_back(part);
            parent = &part->transform();
        }
    }
    for (int extra = 0; extra < 3; ++extra) {
        lr::GameObject* part = world.CreateObject("Extra" + std::to_string(extra), &root->transform());
        part->AddComponent<Part>();
        all.push_back(part);
    }
    Rig* rig = root->AddComponent<Rig>();
    for (int i = 0; i < 6; ++i)
        rig->objects.emplace_back(all[1 + i * 3]);
    rig->front = all[4]->GetComponent<Part>();
    rig->rear = all[8]->GetComponent<Part>();
    rig->seat = &all[17]->transform();
    rig->exhaust = &all[19]->transform();
    return root;
}

// Goal: under 20 us for Instantiate of a 20-object template with 10 remapped handles. Only the copy is timed;
// destroying it at the end of a frame is not.
void BM_InstantiateTemplate(benchmark::State& state) {
    lr::World world(1);
    lr::GameObject* original = MakeTemplate(world);
    const Part* templateRear = original->GetComponent<Rig>()->rear.get();
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        lr::GameObject* copy = world.Instantiate(*original);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        if (copy->GetComponent<Rig>()->rear.get() == templateRear) {
            state.SkipWithError("a handle was not remapped");
            break;
        }
        world.Destroy(copy);
        world.Frame();
    }
}
BENCHMARK(BM_InstantiateTemplate)->UseManualTime()->Unit(benchmark::kMicrosecond);

// For comparison: a copy and its destruction at the end of an otherwise empty frame, all timed.
void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
    lr::World world(1);
    lr::GameObject* original = MakeTemplate(world);
    for (auto _ : state) {
        world.Destroy(world.Instantiate(*original));
        world.Frame();
    }
}
BENCHMARK(BM_InstantiateAndDestroyTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
