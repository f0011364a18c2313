#include "cli/commands.h"

#include <chrono>
#include <exception>
#include <vector>

#include "cli/cli.h"
#include "forms/catalogue.h"
#include "forms/random_orderings.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "stats/summary_file.h"
#include "store/file_names.h"
#include "store/history.h"
#include "store/ini.h"
#include "store/sample_history.h"

namespace hd::cli {

namespace {

// N as typed, else the stored setting, else "1".
std::string WindowText(const FolderOptions& folder, const std::optional<std::string>& window) {
    if (window) return *window;
    const auto stored = ReadIniKey(keys::kSettingsSection, keys::kOmissionWindow,
                                   files::In(folder.appDir, files::kSettingsFile));
    return stored.empty() ? "1" : stored;
}

bool FolderExists(const FolderOptions& folder, std::ostream& err) {
    std::error_code error;
    if (std::filesystem::is_directory(folder.appDir, error)) return true;
    err << "hd15x5-cli: no such folder: " << folder.appDir.string() << '\n';
    return false;
}

// The history of the folder; what the loader had to skip is shown, the rest is used. nullopt
// (said on err) when the store exists but cannot be read.
std::optional<History> LoadHistory(const FolderOptions& folder, std::ostream& err) {
    auto load = LoadHistoryStore(files::In(folder.appDir, files::kHistoryStore));
    if (load.unreadable) {
        err << "hd15x5-cli: " << *load.unreadable << '\n';
        return std::nullopt;
    }
    for (const auto& problem : load.problems) err << "hd15x5-cli: history: " << problem << '\n';
    return std::move(load.history);
}

// Warnings of a run on err; the exit status says whether there were any.
int ReportWarnings(const std::vector<std::string>& warnings, std::ostream& err) {
    for (const auto& warning : warnings) err << "hd15x5-cli: " << warning << '\n';
    return warnings.empty() ? kOk : kWarnings;
}

RunContext ContextFor(const FolderOptions& folder, const History& history, long long window,
                      unsigned threads, bool noCache) {
    RunContext context{history};
    context.window = window;
    UseStoredOrderings(context, files::In(folder.appDir, files::kSettingsFile));
    if (!noCache) context.bankerDragCache = files::In(folder.appDir, files::kBankerDragCache);
    context.threads = threads;
    return context;
}

// The random 三分 and 分组 forms read ten stored orderings. Like the desktop program at start,
// make them when "随1" is missing, so that both give the same rows for the same folder.
// A failure to save them is a warning of the run.
std::optional<std::string> EnsureRandomOrderings(const FolderOptions& folder, std::ostream& out) {
    const auto settings = files::In(folder.appDir, files::kSettingsFile);
    if (!ReadRandomOrderings(settings)[0].empty()) return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(settings.parent_path(), error);
    const auto written = WriteRandomOrderings(settings);
    if (!written) return "随机分组未能保存：" + written.error;
    out << "生成随机分组 随1-随10：" << settings.string() << '\n';
    return std::nullopt;
}

}  // namespace

int Stats(const StatsOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;

    const auto start = WallClock::now();
    const auto loaded = LoadHistory(options, err);
    if (!loaded) return kFailed;
    const History& history = *loaded;
    const auto window = OmissionWindowFromText(WindowText(options, options.window));
    if (auto refusal = RunRefusal(history, window)) {
        err << *refusal << '\n';
        return kFailed;
    }
    const auto orderingsNotSaved = EnsureRandomOrderings(options, out);
    auto result =
        RunStatistics(ContextFor(options, history, window, options.threads, options.noCache));
    if (result.refusal) {
        err << *result.refusal << '\n';
        return kFailed;
    }
    if (orderingsNotSaved) result.warnings.insert(result.warnings.begin(), *orderingsNotSaved);
    const int status = ReportWarnings(result.warnings, err);
    const auto written = WriteSummaryFile(options.appDir, result.rows);
    if (!written) {
        err << "hd15x5-cli: the summary file could not be written: " << written.error << '\n';
        return kFailed;
    }
    out << "统计截止期号：" << history.newest().PeriodText() << '\n'
        << "写入 " << result.rows.size() << " 行："
        << files::In(options.appDir, files::kSummaryFile).string() << '\n'
        << "统计用时：" << ElapsedText(start, WallClock::now()) << '\n';
    return status;
}

int Detail(const DetailOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;

    const auto& selected = options.form;
    const auto windowText = WindowText(options, options.window);
    if (auto refusal = DetailRefusal(windowText)) {
        err << *refusal << '\n';
        return kFailed;
    }
    if (selected == kAllFormsEntry) {
        const auto rows =
            SummaryViewRows(ReadTextFile(files::In(options.appDir, files::kSummaryFile)));
        for (const auto& row : rows) out << JoinRow(row) << '\n';
        return kOk;
    }
    const auto loaded = LoadHistory(options, err);
    if (!loaded) return kFailed;
    const History& history = *loaded;
    if (history.empty()) {
        err << kEmptyHistoryRunMessage << '\n';
        return kFailed;
    }
    const auto context =
        ContextFor(options, history, LeadingInteger(windowText), options.threads, options.noCache);
    const auto form = DetailFormFor(context, selected);
    if (!form) {
        err << "hd15x5-cli: no item list for " << selected << '\n';
        return kFailed;
    }
    // Rows go out as they are made: the largest forms list hundreds of thousands of items.
    std::string text;
    try {
        ForEachDetailRow(*form, context, [&](const StatisticsRow& row) {
            text.clear();
            AppendJoinedRow(text, row);
            text += '\n';
            out << text;
        });
    } catch (const std::exception& error) {
        err << "hd15x5-cli: the item list of " << selected << " failed: " << error.what() << '\n';
        return kFailed;
    }
    return ReportWarnings(context.warnings, err);
}

int Sample(const SampleOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;

    const auto store = files::In(options.appDir, files::kHistoryStore);
    std::error_code error;
    if (!options.force && std::filesystem::file_size(store, error) > 0 && !error) {
        err << "hd15x5-cli: " << store.string()
            << " already holds a history; add --force to replace it\n";
        return kFailed;
    }
    std::filesystem::create_directories(store.parent_path(), error);
    const auto history = GenerateHistory(options.draws, options.seed);
    const auto written = WriteHistoryStore(store, history);
    if (!written) {
        err << "hd15x5-cli: the history could not be written: " << written.error << '\n';
        return kFailed;
    }
    out << "写入 " << history.size() << " 期：" << history[0].PeriodText() << " - "
        << history.newest().PeriodText() << '\n';
    return kOk;
}

int Add(const AddOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options, err)) return kFailed;
    const auto history = LoadHistory(options, err);
    if (!history) return kFailed;
    const ManualEntry entry = CheckManualEntry(options.draw, *history);
    if (entry.outcome != ManualEntry::Outcome::Accepted) {
        err << entry.message << '\n';
        return kFailed;
    }
    const auto store = files::In(options.appDir, files::kHistoryStore);
    std::error_code error;
    std::filesystem::create_directories(store.parent_path(), error);
    const WriteResult written = AppendDrawToStore(store, entry.draw);
    if (!written) {
        err << "开奖数据未能保存，未作任何改动：" << written.error << '\n';
        return kFailed;
    }
    out << "录入 " << entry.draw.PeriodText() << " " << entry.draw.NumberText() << '\n';
    return kOk;
}

}  // namespace hd::cli
