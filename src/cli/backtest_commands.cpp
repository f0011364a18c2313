// hd15x5-cli backtest: 回测推荐 of the last K draws, the table on standard output.
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/stream_port.h"
#include "workspace/backtest.h"

namespace hd::cli {

// Settles the folder, K and the omission window before the replay starts. A refusal at any of
// these steps returns kFailed with nothing written to out.
int Backtest(const BacktestOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;
    const auto workspace = OpenFolder(options, err);
    if (!workspace) return kFailed;
    StreamPort port(err);
    std::optional<std::string> steps = options.last;
    // Without --last the stored setting supplies K, turned into text so that both sources reach
    // PrepareBacktest in the same form.
    if (!steps) {
        const StepsSetting stored = StoredBacktestSteps(*workspace);
        if (stored.refusal) {
            err << stored.refusal->reason << '\n';
            return kFailed;
        }
        steps = std::to_string(stored.steps);
    }
    RunOptions run;
    run.threads = options.threads;
    const auto windowText = WindowText(options, options.window, err);
    if (!windowText) return kFailed;
    const auto request = PrepareBacktest(*workspace, port, *windowText, steps, run);
    if (!request) return kFailed;

    const BacktestOutcome outcome = ExecuteBacktest(*request);
    // Printed before the save is looked at, so a report that could not be saved is still shown,
    // though the status is then kFailed.
    out << BacktestTable(outcome.report);
    for (const auto& warning : outcome.report.warnings) err << "hd15x5-cli: " << warning << '\n';
    if (!outcome.saved) {
        err << "hd15x5-cli: 回测报告未能保存：" << outcome.saved.error << '\n';
        return kFailed;
    }
    // The path goes to err, which leaves the table alone on standard output.
    err << "回测报告：" << request->reportFile.string() << '\n';
    return outcome.report.warnings.empty() ? kOk : kWarnings;
}

}  // namespace hd::cli
