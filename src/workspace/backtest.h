// 回测推荐: how the run's recommendations did on the last K draws. For each of them the run is
// replayed on the history before it (forms/recommendation_replay.h) and every form's
// recommended item is checked against the draw. Per form: recommendations, hits, the hits
// chance alone would give (each recommended item's share of the 3003 combinations, summed), their
// ratio and a two-sided p-value; for the catalogue the total ratio and the forms that beat
// chance at the 1 % level after a Bonferroni correction. The report is saved beside the summary
// file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/recommendation_replay.h"
#include "store/file_names.h"
#include "store/history.h"
#include "store/refusal.h"
#include "store/text_codec.h"
#include "workspace/user_port.h"
#include "workspace/workspace.h"

namespace hd {

// K, the setting kBacktestStepsKey, when the key is missing or empty.
inline constexpr std::size_t kDefaultBacktestSteps = 200;
inline constexpr std::string_view kBacktestReportFile = "data/hd15x5/回测报告.txt";
inline constexpr double kBacktestLevel = 0.01;  // before the Bonferroni correction

struct FormBacktest {
    std::string label;
    std::size_t recommendations = 0;
    std::size_t hits = 0;
    double expectedHits = 0.0;
    double pValue = 1.0;
    std::vector<Pick> picks;  // one per step, for the plot
    // hits / expected hits; nullopt when nothing was expected.
    std::optional<double> Ratio() const;
    // More hits than expected, with a p-value below the corrected level.
    bool BeatsChance(double correctedLevel) const;
};

struct BacktestReport {
    std::size_t steps = 0;
    long long window = 1;
    std::string firstPeriod;  // of the first draw tested
    std::string lastPeriod;
    std::vector<FormBacktest> forms;  // run order; forms that never recommended anything too
    // Catalogue figures over the forms that made at least one recommendation.
    std::size_t formsTested = 0;
    std::size_t recommendations = 0;
    std::size_t hits = 0;
    double expectedHits = 0.0;
    std::size_t beatingChance = 0;  // ratio above 1, p below the corrected level
    std::size_t belowChance = 0;    // ratio below 1, p below the corrected level
    // Per step, over the whole catalogue: hits and expected hits up to and including it.
    std::vector<double> cumulativeHits;
    std::vector<double> cumulativeExpected;
    std::vector<std::string> warnings;  // what could not be replayed

    double CorrectedLevel() const;  // 1 % over the forms tested
    std::optional<double> Ratio() const;
};

// The figures of a replay. `history` is the one replayed.
BacktestReport TallyBacktest(Replay replay, const History& history, long long window);

// The per-form table as tab-separated lines: a header, one line per form that made
// recommendations, and the catalogue line last.
std::string BacktestTable(const BacktestReport& report);
// The saved report: what was tested and how to read it, then the table.
std::string BacktestReportText(const BacktestReport& report);
// "1.043", or "—" when nothing was expected.
std::string RatioText(const std::optional<double>& ratio);
std::string PValueText(double pValue);

// ---- the command ----
struct BacktestRequest {
    std::shared_ptr<const History> history;
    RunContext context;
    std::size_t steps = 0;
    std::filesystem::path reportFile;
};

// K as stored in the settings ("" or missing: 200); refused when the settings cannot be read or
// the stored text is not a whole number of at least 1.
struct StepsSetting {
    std::size_t steps = kDefaultBacktestSteps;
    std::optional<Refusal> refusal;  // set: the backtest does not go ahead
};
StepsSetting StoredBacktestSteps(const Workspace& workspace);

// The refusal of K (as typed) on a history: not a whole number >= 1, or not fewer than the
// draws (each tested draw needs at least one draw before it).
std::optional<Refusal> BacktestRefusal(std::string_view stepsText, const History& history);

// On the window's thread. `stepsText` is K as given; nullopt asks for it, proposing the stored
// setting (Cancel: nothing happens). Refusals (an unreadable store, N = 0, a bad K) get cue
// "error" and the message; cue "start" when it goes ahead.
std::optional<BacktestRequest> PrepareBacktest(const Workspace& workspace, UserPort& port,
                                               std::string_view windowText,
                                               std::optional<std::string> stepsText,
                                               const RunOptions& options = {});

struct BacktestOutcome {
    BacktestReport report;
    WriteResult saved;
    std::vector<std::string> Problems() const;  // a report not saved, then the warnings
};
// On any thread: the replay, its figures and the saved report. Progress goes through
// `control`, which ends the job with JobCancelled once cancelled (nothing is saved then).
BacktestOutcome ExecuteBacktest(const BacktestRequest& request, const ReplayProgress& progress = {},
                                const JobControl* control = nullptr);

}  // namespace hd
