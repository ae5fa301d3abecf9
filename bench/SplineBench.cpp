// Spline path evaluation and follower stepping.
#include "platform/core/World.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/SplineSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A road chunk: 150 units along z with hills, under a chunk root like the game's chunks.
lr::SplinePath* MakeChunkPath(lr::World& world) {
    lr::GameObject* chunk = world.CreateObject("Chunk");
    chunk->transform().SetPosition({0, 0, 300});
    lr::GameObject* road = world.CreateObject("Road", &chunk->transform());
    std::vector<glm::vec3> points;
    // Eleven points, with heights that repeat 0, 2.5, 5: point 4 is (0, 2.5, 60) and the last is
    // (0, 2.5, 150).
    for (int i = 0; i <= 10; ++i)
        points.push_back({0.0f, (i % 3) * 2.5f, i * 15.0f});
    return road->AddComponent<lr::SplinePath>(points);
}

void BM_SplineEvaluate(benchmark::State& state) {
    lr::World world(1);
    lr::SplinePath* path = MakeChunkPath(world);
    double percent = 0.0;
    for (auto _ : state) {
        lr::SplinePose pose = path->Evaluate(percent);
        benchmark::DoNotOptimize(pose);
        // The step doesn't divide 1 evenly, so each lap samples new places: 73 steps reach 1.0001,
        // and taking away 1 leaves 0.0001 instead of starting again at 0.
        percent += 0.0137;
        if (percent > 1.0)
            percent -= 1.0;
    }
}
BENCHMARK(BM_SplineEvaluate);

// Walks the same percentages as BM_SplineEvaluate, so the difference between the two figures is
// the cost of the full pose over the position alone.
void BM_SplineEvaluatePosition(benchmark::State& state) {
    lr::World world(1);
    lr::SplinePath* path = MakeChunkPath(world);
    double percent = 0.0;
    for (auto _ : state) {
        glm::vec3 position = path->EvaluatePosition(percent);
        benchmark::DoNotOptimize(position);
        percent += 0.0137;
        if (percent > 1.0)
            percent -= 1.0;
    }
}
BENCHMARK(BM_SplineEvaluatePosition);

// One frame's step of 100 followers (the rider, the enemy and traffic), looping so they never stop.
void BM_HundredFollowersAdvanced(benchmark::State& state) {
    lr::World world(1);
    auto& system = world.Register<lr::SplineSystem>();
    lr::SplinePath* path = MakeChunkPath(world);
    for (int i = 0; i < 100; ++i) {
        lr::GameObject* car = world.CreateObject("Car");
        auto* follower = car->AddComponent<lr::SplineFollower>();
        follower->spline = path;
        // Speeds run from 10 to 16 and lane offsets from -8 to 8, so the followers don't move as
        // one block.
        follower->followSpeed = 10.0f + i % 7;
        follower->wrapMode = lr::SplineFollower::WrapMode::PingPong;
        follower->motionOffset = {static_cast<float>(i % 5) * 4.0f - 8.0f, 0.0f};
        // An empty listener, so that reaching an end has a handler to call.
        follower->onEndReached.Connect(*follower, [](lr::SplineFollower&) {});
        // Spreads the starts evenly from 0 to 0.99; follower 25 starts a quarter of the way along.
        follower->Restart(i / 100.0);
    }
    // Steps the spline system directly, so the rest of a frame isn't timed.
    for (auto _ : state)
        system.Animate(1.0f / 60.0f);
    state.counters["followers"] = system.followerCount();
}
BENCHMARK(BM_HundredFollowersAdvanced)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
