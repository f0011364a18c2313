// The statistics run and the detail view over generated histories (fixed seeds).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

#include "forms/catalogue.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "stats/summary_file.h"
#include "store/sample_history.h"

namespace {

// Generates the history for a given number of draws once and keeps it, so repeated runs measure
// the same data. References handed out earlier stay valid when another size is added, because
// std::map does not move its elements.
const hd::History& HistoryOf(std::size_t draws) {
    static std::map<std::size_t, hd::History> made;
    auto found = made.find(draws);
    if (found == made.end()) found = made.emplace(draws, hd::GenerateHistory(draws, 2026)).first;
    return found->second;
}

// Ranges 0, 1 and 2 are the draws, the window and the threads, so a registration must pass at
// least these three; CatalogueStep reads a fourth. Callers build the context before their timed
// loop, which keeps generating the history out of the measurement.
hd::RunContext ContextOf(const benchmark::State& state) {
    hd::RunContext context{HistoryOf(static_cast<std::size_t>(state.range(0)))};
    context.window = state.range(1);
    context.threads = static_cast<unsigned>(state.range(2));
    for (int n = 0; n < 10; ++n) {
        context.randomOrderings[static_cast<std::size_t>(n)] =
            "15 14 13 12 11 10 09 08 07 06 05 04 03 02 01 ";
    }
    return context;
}

void FullRun(benchmark::State& state) {
    const auto context = ContextOf(state);
    std::size_t rows = 0;
    for (auto _ : state) rows = hd::RunStatistics(context).rows.size();
    state.counters["rows"] = static_cast<double>(rows);
}

// One catalogue step on its own (range 3 = its index), to see where the time goes.
void CatalogueStep(benchmark::State& state) {
    const auto context = ContextOf(state);
    const auto& step = hd::RunCatalogue()[static_cast<std::size_t>(state.range(3))];
    state.SetLabel(std::string(step.title));
    // Building the step's forms is inside the loop, so its cost counts together with the
    // evaluation.
    for (auto _ : state) {
        const auto family = step.forms(context);
        benchmark::DoNotOptimize(hd::EvaluateFamilies({family}, context));
    }
}

// The detail view of the form with the most items.
void LargestDetail(benchmark::State& state, const char* name) {
    const auto context = ContextOf(state);
    const auto form = hd::DetailFormFor(context, name);
    if (!form) {
        state.SkipWithError("no such form");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(hd::DetailRows(*form, context).size());
    state.counters["items"] = static_cast<double>(form->itemCount);
}

// Writing the summary file of one run (megabytes of legends, GBK, atomically).
void SummaryWrite(benchmark::State& state) {
    const auto context = ContextOf(state);
    // The rows are computed before the loop, so the timing covers the writing alone. Each pass
    // writes to the same folder, which is removed after the last one.
    const auto rows = hd::RunStatistics(context).rows;
    const auto dir = std::filesystem::temp_directory_path() / "hd_stats_bench_summary";
    for (auto _ : state) {
        if (!hd::WriteSummaryFile(dir, rows)) state.SkipWithError("the summary was not written");
    }
    std::filesystem::remove_all(dir);
    state.counters["rows"] = static_cast<double>(rows.size());
}

void RunArguments(benchmark::internal::Benchmark* b) {
    for (long draws : {1000, 10000}) {
        for (long window : {1, 5, 10}) b->Args({draws, window, 0});
    }
}

// Apply calls this while the benchmarks are registered, before main, so RunCatalogue must be
// usable during static initialisation. Counting up to the catalogue's size keeps range 3 a valid
// index.
void StepArguments(benchmark::internal::Benchmark* b) {
    for (long step = 0; step < static_cast<long>(hd::RunCatalogue().size()); ++step) {
        for (long window : {1, 10}) b->Args({10000, window, 1, step});
    }
}

}  // namespace

BENCHMARK(FullRun)->Apply(RunArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same draws and window as the last FullRun case above, with range 2 at 1 instead of 0, so the
// two timings can be compared.
BENCHMARK(FullRun)->Args({10000, 10, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SummaryWrite)->Args({10000, 1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CatalogueStep)->Apply(StepArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(LargestDetail, banker_drag, "胆3拖6")
    ->Apply(RunArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(LargestDetail, positional, "定位3码●○○○●")
    ->Apply(RunArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
