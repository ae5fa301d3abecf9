// The input snapshot's costs: a frame flooded with distinct fingers, as a hostile replay can give.
#include "platform/core/Input.h"

#include <benchmark/benchmark.h>

namespace {

// Goal: the cost per touch stays flat however many fingers a frame holds (400,000 fingers in well under a second).
void BM_DistinctTouchesInOneFrame(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        lr::Input input;
        input.BeginFrame();
        for (int finger = 0; finger < fingers; ++finger)
            input.Apply(lr::InputEvent::TouchAt(finger, lr::TouchPhase::Began, 1, 2));
        benchmark::DoNotOptimize(input.touchCount());
    }
    state.SetItemsProcessed(state.iterations() * fingers);
}
BENCHMARK(BM_DistinctTouchesInOneFrame)->Arg(1000)->Arg(400000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
