// Wheels 中t保t over the numbers 01..v for v = 6..15 and t = 2..4, each with the default budget
// of one second of search: the time taken, and as counters the lines found, the plain greedy
// cover's lines and the lower bound. The counter ratio is lines over the bound.
#include <benchmark/benchmark.h>

#include "tickets/wheel.h"

namespace {

void BM_Wheel(benchmark::State& state) {
    const int v = static_cast<int>(state.range(0));
    const int t = static_cast<int>(state.range(1));
    const hd::WheelGoal goal{static_cast<hd::NumberMask>((1u << v) - 1), t, t};
    hd::Wheel wheel;
    for (auto _ : state) {
        wheel = hd::BuildWheel(goal, {hd::WheelStepsFor(1.0), 1});
        benchmark::DoNotOptimize(wheel.lines.data());
    }
    state.counters["lines"] = static_cast<double>(wheel.lines.size());
    state.counters["greedy"] = static_cast<double>(wheel.greedyLines);
    state.counters["bound"] = static_cast<double>(wheel.lowerBound);
    state.counters["ratio"] =
        static_cast<double>(wheel.lines.size()) / static_cast<double>(wheel.lowerBound);
    state.counters["kept"] = hd::FirstUnkeptSet(goal, wheel.lines) ? 0 : 1;
}
BENCHMARK(BM_Wheel)
    ->ArgsProduct({benchmark::CreateDenseRange(6, 15, 1), {2, 3, 4}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
