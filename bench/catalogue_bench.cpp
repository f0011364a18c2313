// The whole catalogue, the value and group families, the banker/drag cache and the largest
// detail view over generated histories (fixed seeds).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

#include "forms/banker_drag_forms.h"
#include "forms/catalogue.h"
#include "forms/group_forms.h"
#include "forms/sum_span_forms.h"
#include "forms/value_forms.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "store/sample_history.h"
#include "store/text_codec.h"

namespace {

namespace fs = std::filesystem;

// Makes each history once per draw count and shares it between benchmarks, so generation is not
// repeated for every N. The returned reference stays valid when another size is added, because
// std::map never moves its elements.
const hd::History& HistoryOf(std::size_t draws) {
    static std::map<std::size_t, hd::History> made;
    auto found = made.find(draws);
    if (found == made.end()) found = made.emplace(draws, hd::GenerateHistory(draws, 77)).first;
    return found->second;
}

hd::RunContext ContextOf(const hd::History& history, long long window) {
    hd::RunContext context{history};
    context.window = window;
    // Fixed text rather than a fresh shuffle, so repeated runs measure the same work. Each string
    // holds 01 to 15 once, two digits and a space per number, the last included.
    context.randomOrderings = {"03 14 07 11 01 09 15 05 12 02 08 13 06 10 04 ",
                               "12 05 01 09 14 03 10 07 15 02 11 06 13 04 08 "};
    return context;
}

// range(0) draws, range(1) N; 胆拖 by full search, no cache file.
void WholeCatalogue(benchmark::State& state) {
    const auto context =
        ContextOf(HistoryOf(static_cast<std::size_t>(state.range(0))), state.range(1));
    std::size_t rows = 0;
    // Assigned, not summed: the counter reports the rows of one run, whatever the iteration count.
    for (auto _ : state) rows = hd::RunStatistics(context).rows.size();
    state.counters["rows"] = static_cast<double>(rows);
}

// A warm cache and one new draw: the run after a run on one draw fewer. The cache file is put
// back before every timed run.
void WholeCatalogueWarmCache(benchmark::State& state) {
    const auto draws = static_cast<std::size_t>(state.range(0));
    const fs::path cache = fs::temp_directory_path() / "hd_catalogue_bench_cache.ini";
    // A file left by an interrupted benchmark would otherwise feed the warm-up run.
    fs::remove(cache);
    // A copy, since dropping a draw from the shared history would shorten it for every later
    // benchmark. With 10,000 draws the warm-up sees 9,999.
    hd::History before = HistoryOf(draws);
    before.draws.pop_back();
    auto warmUp = ContextOf(before, state.range(1));
    warmUp.bankerDragCache = cache;
    // Run for the cache file it leaves behind; its rows are not needed.
    hd::RunStatistics(warmUp);
    const std::string warm = hd::ReadTextFile(cache);
    auto context = ContextOf(HistoryOf(draws), state.range(1));
    context.bankerDragCache = cache;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, the second iteration would start from whatever the first left in the file.
        // The write stays outside the timed part.
        hd::WriteTextFile(cache, warm);
        state.ResumeTiming();
        benchmark::DoNotOptimize(hd::RunStatistics(context).rows.size());
    }
    fs::remove(cache);
}

// One family of this module set on its own.
template <hd::FamilyForms (*Forms)(const hd::RunContext&)>
void Family(benchmark::State& state) {
    const auto context =
        ContextOf(HistoryOf(static_cast<std::size_t>(state.range(0))), state.range(1));
    // The forms are built inside the loop, so the time covers making the family as well as
    // evaluating it.
    for (auto _ : state) benchmark::DoNotOptimize(hd::EvaluateFamilies({Forms(context)}, context));
}

void BankerDragDetail(benchmark::State& state) {
    const auto context =
        ContextOf(HistoryOf(static_cast<std::size_t>(state.range(0))), state.range(1));
    // Looked up once before the loop, so only producing the rows is timed.
    const auto form = hd::DetailFormFor(context, "胆3拖6");
    std::size_t rows = 0;
    for (auto _ : state) rows = hd::DetailRows(*form, context).size();
    state.counters["rows"] = static_cast<double>(rows);
}

// Supplies range(0) = 10000 and range(1) = N, so each benchmark registered with it runs twice, as
// /10000/1 and /10000/10.
void Windows(benchmark::internal::Benchmark* b) {
    for (long window : {1, 10}) b->Args({10000, window});
}

}  // namespace

// Wall-clock time, because CPU time would by default count the benchmark's own thread and miss
// work done on others.
BENCHMARK(WholeCatalogue)->Apply(Windows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WholeCatalogueWarmCache)->Apply(Windows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Family<hd::SetHitRunForms>)->Apply(Windows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Family<hd::BankerDragRunForms>)
    ->Apply(Windows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Family<hd::HotColdRunForms>)
    ->Apply(Windows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Family<hd::ThreeWaySplitRunForms>)
    ->Apply(Windows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Family<hd::PatternRunForms>)
    ->Apply(Windows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Family<hd::PalaceRunForms>)->Apply(Windows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Family<hd::SumRemainderRunForms>)
    ->Apply(Windows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Family<hd::WindowRunForms>)->Apply(Windows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Family<hd::DifferenceRunForms>)
    ->Apply(Windows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BankerDragDetail)->Apply(Windows)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
