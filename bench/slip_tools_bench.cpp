// 投单优选 and 投单兑奖 on full-size slips: 200 slips of all 3003 combinations merged (the tally
// alone, and the whole command with its reads and its write), and the prize check of a 3003-line
// slip (in memory, and the whole command with its read).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>

#include "store/file_names.h"
#include "store/sample_history.h"
#include "tables/number_text.h"
#include "tickets/prize_check.h"
#include "tickets/slip_files.h"
#include "tickets/slip_merge.h"
#include "workspace/slip_tools.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSlips = 200;

// A folder of its own under /tmp with a short history and 200 slips of every combination,
// removed when the benchmark ends.
class Folder {
  public:
    Folder()
        : path_(fs::temp_directory_path() / ("hd_slip_tools_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        const auto store = hd::files::In(path_, hd::files::kHistoryStore);
        fs::create_directories(store.parent_path());
        fs::create_directories(hd::SlipFolder(path_));
        (void)hd::WriteHistoryStore(store, hd::GenerateHistory(30, 7, 2026));
        std::vector<std::uint16_t> all(hd::kCombinationCount);
        std::iota(all.begin(), all.end(), 0);
        text_ =
            hd::CompleteSlipText({"2026030", "bench", "2026/1/1 00:00:00"}, "形态", "全部", all);
        for (int i = 0; i < kSlips; ++i) {
            names_.push_back("2026030期形态→" + std::to_string(i));
            (void)hd::WriteTextFile(hd::SlipFileOf(path_, names_.back()).path, text_);
        }
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    const std::vector<std::string>& names() const { return names_; }
    const std::string& text() const { return text_; }

  private:
    fs::path path_;
    std::vector<std::string> names_;
    std::string text_;
};

const Folder& TheFolder() {
    static const Folder folder;
    return folder;
}

void TallyOfTwoHundredSlips(benchmark::State& state) {
    const std::string_view section = hd::SlipCombinationSection(TheFolder().text());
    for (auto _ : state) {
        hd::SlipTally tally;
        for (int i = 0; i < kSlips; ++i) tally.Add(section);
        benchmark::DoNotOptimize(tally.Kept({1, kSlips}));
    }
}

// Every source read from disk, tallied, and the optimised slip written (3003 lines kept).
void MergeTwoHundredSlips(benchmark::State& state) {
    const Folder& folder = TheFolder();
    hd::Workspace workspace = hd::OpenWorkspace(folder.path());
    const hd::MergeRequest request = hd::MergeRequestFor(workspace, folder.names(), {1, kSlips});
    for (auto _ : state) {
        const hd::MergeOutcome outcome = hd::ExecuteMerge(request);
        state.PauseTiming();
        if (!outcome.made || outcome.kept != hd::kCombinationCount) {
            state.SkipWithError("the merge failed");
            break;
        }
        fs::remove(outcome.made->path);
        state.ResumeTiming();
    }
}

void PrizeCheckInMemory(benchmark::State& state) {
    const hd::NumberMask draw = hd::MaskOf("02 05 07 11 14 ");
    for (auto _ : state) benchmark::DoNotOptimize(hd::CheckPrizes(TheFolder().text(), draw));
}

// The command as the window runs it: the slip read from disk, checked against its draw.
void PrizeCheckOfASlipFile(benchmark::State& state) {
    const Folder& folder = TheFolder();
    hd::Workspace workspace = hd::OpenWorkspace(folder.path());
    hd::ScriptedPort port;
    for (auto _ : state) {
        const auto check = hd::CheckSlip(workspace, folder.names()[0], port);
        if (!check || check->check.firstPrizes != 1) {
            state.SkipWithError("the check failed");
            break;
        }
        state.PauseTiming();
        port = hd::ScriptedPort();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(TallyOfTwoHundredSlips)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeTwoHundredSlips)->Unit(benchmark::kMillisecond);
BENCHMARK(PrizeCheckInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(PrizeCheckOfASlipFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
