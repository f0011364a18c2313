/*
 * Carries out commands whose options are already parsed, writing results to out and messages to
 * err and returning the exit status. The longer ones follow one path: check that the folder
 * exists, open it as a workspace, prepare a request, which comes back empty on a refusal, and
 * execute that request. Sample makes its folder instead of requiring it, and Match opens one only
 * when it has to look up the latest draw. The helpers report their own failures on err, so a
 * caller that gets an empty result just returns kFailed.
 */
#include "cli/commands.h"

#include <cerrno>
#include <chrono>
#include <exception>
#include <vector>

#include "cli/cli.h"
#include "cli/stream_port.h"
#include "forms/catalogue.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "stats/summary_file.h"
#include "store/elapsed_text.h"
#include "store/file_names.h"
#include "store/history.h"
#include "store/ini.h"
#include "store/sample_history.h"
#include "store/text_codec.h"
#include "tickets/condition_match.h"
#include "tickets/own_pick.h"
#include "tickets/slip_list.h"
#include "workspace/slips.h"
#include "workspace/workspace.h"

namespace hd::cli {

// The option wins over the stored setting, and "1" stands in when that is empty. An empty result
// means the settings file could not be read, which has already been told on err.
std::optional<std::string> WindowText(const FolderOptions& folder,
                                      const std::optional<std::string>& window, std::ostream& err) {
    if (window) return *window;
    const CommandSettings settings =
        ReadCommandSettings(files::In(folder.appDir, files::kSettingsFile));
    if (settings.unreadable) {
        err << *settings.unreadable << '\n';
        return std::nullopt;
    }
    return settings.omissionWindow.empty() ? "1" : settings.omissionWindow;
}

namespace {

// Warnings of a run on err; the exit status says whether there were any.
int ReportWarnings(const std::vector<std::string>& warnings, std::ostream& err) {
    for (const auto& warning : warnings) err << "hd15x5-cli: " << warning << '\n';
    return warnings.empty() ? kOk : kWarnings;
}

// The command-line flag is a negative and the run's switch a positive, hence the inversion.
RunOptions OptionsOf(unsigned threads, bool noCache) {
    RunOptions options;
    options.useCache = !noCache;
    options.threads = threads;
    options.makeMissingOrderings = true;
    return options;
}

}  // namespace

bool FolderExists(const FolderOptions& folder, std::ostream& err) {
    std::error_code error;
    // The error_code form makes a path that cannot be examined count as missing instead of
    // throwing.
    if (std::filesystem::is_directory(folder.appDir, error)) return true;
    err << "hd15x5-cli: no such folder: " << folder.appDir.string() << '\n';
    return false;
}

// An unreadable history ends the command only if the caller asked for Refused. Single problems
// within a history are listed on err but neither stop the command nor change its exit status.
std::optional<Workspace> OpenFolder(const FolderOptions& folder, std::ostream& err,
                                    UnreadableStore unreadable) {
    Workspace workspace = OpenWorkspace(folder.appDir);
    if (workspace.historyUnreadable && unreadable == UnreadableStore::Refused) {
        err << "hd15x5-cli: " << *workspace.historyUnreadable << '\n';
        return std::nullopt;
    }
    for (const auto& problem : workspace.historyProblems)
        err << "hd15x5-cli: history: " << problem << '\n';
    return workspace;
}

int Stats(const StatsOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;

    // Taken before the folder is opened, so the time reported at the end includes reading the
    // history.
    const auto start = WallClock::now();
    const auto workspace = OpenFolder(options, err);
    if (!workspace) return kFailed;
    const auto windowText = WindowText(options, options.window, err);
    if (!windowText) return kFailed;
    StreamPort port(err);
    const auto request =
        PrepareStatistics(*workspace, port, *windowText,
                          OptionsOf(options.threads, options.noCache), /*confirm=*/false);
    // A refusal while preparing ends here, before any statistics are run.
    if (!request) return kFailed;
    for (const auto& note : request->notes) out << note << '\n';
    const StatisticsOutcome outcome = ExecuteStatistics(*request);
    if (outcome.result.refusal) {
        err << outcome.result.refusal->reason << '\n';
        return kFailed;
    }
    // Told before the write is checked, so that warnings are not lost when the summary fails. The
    // failed write then outranks them: the status is kFailed, not kWarnings.
    const int status = ReportWarnings(outcome.result.warnings, err);
    if (!outcome.summaryWritten) {
        err << "hd15x5-cli: the summary file could not be written: " << outcome.summaryWritten.error
            << '\n';
        return kFailed;
    }
    out << "统计截止期号：" << outcome.newestPeriod << '\n'
        << "写入 " << outcome.result.rows.size() << " 行："
        << files::In(options.appDir, files::kSummaryFile).string() << '\n'
        << "统计用时：" << ElapsedText(start, WallClock::now()) << '\n';
    return status;
}

// Has two ways out: the entry for all forms prints the rows of ExecuteDetail, while a single form
// generates its item list piece by piece.
int Detail(const DetailOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;

    const auto& selected = options.form;
    const auto windowText = WindowText(options, options.window, err);
    if (!windowText) return kFailed;
    const auto workspace = OpenFolder(options, err);
    if (!workspace) return kFailed;
    StreamPort port(err);
    auto request = PrepareDetail(*workspace, port, selected, *windowText,
                                 OptionsOf(options.threads, options.noCache));
    if (!request) return kFailed;
    if (selected == kAllFormsEntry) {
        for (const auto& row : ExecuteDetail(*request).rows) out << JoinRow(row) << '\n';
        return kOk;
    }
    // Applies to a single form only; the entry for all forms has already returned.
    if (workspace->history.empty()) {
        err << kEmptyHistoryRunMessage << '\n';
        return kFailed;
    }
    // Set before the context is handed to DetailFormFor and ForEachDetailText. Only the leading
    // number of the text is used.
    request->context.window = LeadingInteger(*windowText);
    const auto form = DetailFormFor(request->context, selected);
    if (!form) {
        err << "hd15x5-cli: no item list for " << selected << '\n';
        return kFailed;
    }
    // Rows go out as they are made, a batch of lines at a time: the largest forms list hundreds
    // of thousands of items.
    try {
        // If this throws midway, the lines already written stay on out; only the message and the
        // status show that the list is incomplete.
        ForEachDetailText(*form, request->context, [&](std::string_view lines) { out << lines; });
    } catch (const std::exception& error) {
        err << "hd15x5-cli: the item list of " << selected << " failed: " << error.what() << '\n';
        return kFailed;
    }
    // Read after the listing, so that warnings added to the context on the way are told too.
    return ReportWarnings(request->context.warnings, err);
}

namespace {

// The folder a sample is written to, made with its parents when missing.
bool MakeFolder(const std::filesystem::path& folder, std::ostream& err) {
    std::error_code error;
    // Its return value is false for a folder that already exists, so success is judged by the
    // error code and a second look at the path.
    std::filesystem::create_directories(folder, error);
    if (!error && std::filesystem::is_directory(folder)) return true;
    // With no error code the path exists but is not a folder, and ENOTDIR supplies the text for
    // that.
    err << "hd15x5-cli: cannot make the folder " << folder.string() << ": "
        << SystemErrorText(error ? error.value() : ENOTDIR) << '\n';
    return false;
}

}  // namespace

int Sample(const SampleOptions& options, std::ostream& out, std::ostream& err) {
    // The folder made is the one that holds the history file, along with its missing parents.
    const auto store = files::In(options.appDir, files::kHistoryStore);
    if (!MakeFolder(store.parent_path(), err)) return kFailed;
    const auto history = SampleHistory(options.draws, options.seed, Today());
    // Whether an existing history may be replaced is decided in this call, from the force flag.
    if (const auto written = StoreSampleHistory(options.appDir, history, options.force); !written) {
        err << "hd15x5-cli: " << written.error << '\n';
        return kFailed;
    }
    // Reading the first and the newest draw relies on there being at least one, which the parser's
    // lower bound for --draws provides.
    out << "写入 " << history.size() << " 期：" << history[0].PeriodText() << " - "
        << history.newest().PeriodText() << '\n';
    return kOk;
}

int Add(const AddOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;
    auto workspace = OpenFolder(options, err);
    if (!workspace) return kFailed;
    // The workspace is not const here, because AddDraw works on it directly.
    const EntryResult entry = AddDraw(*workspace, options.draw);
    if (!entry.added) {
        err << entry.message << '\n';
        return kFailed;
    }
    out << "录入 " << entry.draw.PeriodText() << " " << entry.draw.NumberText() << '\n';
    return kOk;
}

int Match(const MatchOptions& options, std::ostream& out, std::ostream& err) {
    // Stays 0 when there is no --ref and the history is empty.
    NumberMask reference = 0;
    if (options.reference) {
        const auto draw = CandidateOf(*options.reference);  // checked by the parser
        if (draw) reference = draw->mask;
    } else {
        // Only reached without --ref, so a call that names its reference draw works without any
        // folder.
        if (!FolderExists(options, err)) return kFailed;
        const auto workspace = OpenFolder(options, err);
        if (!workspace) return kFailed;
        if (!workspace->history.empty()) reference = workspace->history.newest().mask;
    }
    std::string text;
    for (const std::uint16_t index :
         Condition(options.form, options.item, reference).Satisfying()) {
        text += ComboLineOf(index);
        text += '\n';
    }
    out << text;
    return kOk;
}

// Exactly one source is filled, rows or pick, and both are passed to PrepareSlips.
int Slip(const SlipOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;
    std::vector<StatisticsRow> rows;
    std::optional<OwnPick> pick;
    if (options.own.size() == 2) {
        OwnPickReading reading = OwnPickFromLists(options.own[0], options.own[1]);
        // Lists that cannot be read count as bad arguments (kBadUsage), while a readable pick that
        // is refused just below returns kFailed.
        if (!reading.pick) {
            err << "hd15x5-cli: " << reading.refusal->reason << '\n';
            return kBadUsage;
        }
        if (const auto refusal = OwnPickRefusal(*reading.pick)) {
            err << refusal->reason << '\n';
            return kFailed;
        }
        pick = std::move(reading.pick);
    } else {
        // Builds the one row the options describe, already ticked, in the form a list of grid rows
        // would have.
        StatisticsRow row;
        row.tick = "√";
        row.formName = options.form.value_or("");
        row.itemText = options.item.value_or("");
        rows.push_back(std::move(row));
    }
    auto workspace = OpenFolder(options, err);
    if (!workspace) return kFailed;

    StreamPort port(err);
    const auto request = PrepareSlips(*workspace, port, rows, pick);
    if (!request) return kFailed;
    const SlipOutcome outcome = ExecuteSlips(*request);
    // Needs the outcome, so it follows the execution, and it must precede the look at
    // slipListUnsaved below.
    FinishSlips(*workspace, *request, outcome, port);
    for (const MadeSlip& slip : outcome.made) out << slip.path.string() << '\n';
    // No slip made is a failure, even though the request itself was accepted.
    if (outcome.made.empty()) return kFailed;
    // The name joined the list the window shows, as if made there; a list that could not be
    // saved has been told.
    if (!workspace->slipListUnsaved.empty()) return kWarnings;
    return kOk;
}

}  // namespace hd::cli
