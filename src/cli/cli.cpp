#include "cli/cli.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>

#include "forms/random_orderings.h"
#include "stats/detail_view.h"
#include "stats/run.h"
#include "store/catalogue.h"
#include "store/history.h"
#include "store/ini.h"
#include "store/sample_history.h"

namespace hd::cli {

namespace {

constexpr const char* kUsage =
    "usage: hd15x5-cli [--dir APPDIR] COMMAND [options]\n"
    "\n"
    "commands:\n"
    "  stats [--n N] [--threads K] [--no-cache]\n"
    "      run the statistics on APPDIR's draw history and write data/hd15x5/all;\n"
    "      makes the random orderings 随1..随10 in data/hd15x5/sz.ini when missing\n"
    "  detail FORMNAME [--n N] [--threads K]\n"
    "      print every item of one form (or \"★全部形态\": the last run's rows),\n"
    "      nine \"|\"-joined fields per line\n"
    "  sample --draws COUNT [--seed S] [--force]\n"
    "      write a generated draw history to APPDIR (an existing one only with --force)\n"
    "  add \"PERIOD NN NN NN NN NN \"\n"
    "      enter one draw by hand, as the window's manual entry takes it\n"
    "      (e.g. \"2026042 07 01 12 03 09 \"), with the same checks\n"
    "\n"
    "APPDIR defaults to the program's folder. N defaults to the stored setting \"t3\", else 1.\n"
    "--threads 0 (the default) uses every core; the output is the same for any K.\n"
    "--no-cache neither reads nor writes the banker/drag cache data/增量.ini.\n"
    "\n"
    "exit status: 0 done, 1 refused or failed, 2 bad arguments, 3 done with warnings\n"
    "(forms left out of a run: the warnings go to standard error).\n";

// The command line cut into the command, its one positional word and its options.
struct CommandLine {
    std::filesystem::path appDir;
    std::string command;
    std::vector<std::string> words;
    std::map<std::string, std::string> options;  // "--n" -> "5"; flags map to ""
};

bool IsFlag(const std::string& option) {
    return option == "--force" || option == "--no-cache";
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : exe.parent_path();
}

std::optional<CommandLine> Parse(const Arguments& arguments, std::ostream& err) {
    CommandLine line;
    line.appDir = ProgramFolder();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& word = arguments[i];
        if (word.starts_with("--") && !IsFlag(word)) {
            if (i + 1 >= arguments.size()) {
                err << "hd15x5-cli: " << word << " needs a value\n";
                return std::nullopt;
            }
            if (word == "--dir") {
                line.appDir = arguments[++i];
            } else {
                line.options[word] = arguments[++i];
            }
        } else if (IsFlag(word)) {
            line.options[word] = "";
        } else if (line.command.empty()) {
            line.command = word;
        } else {
            line.words.push_back(word);
        }
    }
    return line;
}

// Refuses options a command does not know, so that a typing error is not silently ignored.
bool OnlyOptions(const CommandLine& line, std::initializer_list<const char*> known,
                 std::ostream& err) {
    for (const auto& [option, value] : line.options) {
        bool ok = false;
        for (const char* name : known) ok = ok || option == name;
        if (!ok) {
            err << "hd15x5-cli: " << line.command << " has no option " << option << '\n';
            return false;
        }
    }
    return true;
}

std::optional<long long> WholeNumber(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 12) {
        return std::nullopt;
    }
    return std::stoll(text);
}

std::optional<unsigned> Threads(const CommandLine& line, std::ostream& err) {
    const auto found = line.options.find("--threads");
    if (found == line.options.end()) return 0u;
    const auto value = WholeNumber(found->second);
    if (!value || *value > 256) {
        err << "hd15x5-cli: --threads takes a whole number 0..256\n";
        return std::nullopt;
    }
    return static_cast<unsigned>(*value);
}

// N as typed (--n), else the stored setting, else "1".
std::string WindowText(const CommandLine& line) {
    const auto found = line.options.find("--n");
    if (found != line.options.end()) return found->second;
    const auto stored = ReadIniKey(keys::kSettingsSection, keys::kOmissionWindow,
                                   files::In(line.appDir, files::kSettingsFile));
    return stored.empty() ? "1" : stored;
}

bool FolderExists(const CommandLine& line, std::ostream& err) {
    std::error_code error;
    if (std::filesystem::is_directory(line.appDir, error)) return true;
    err << "hd15x5-cli: no such folder: " << line.appDir.string() << '\n';
    return false;
}

// The history of the folder; what the loader had to skip is shown, the rest is used. nullopt
// (said on err) when the store exists but cannot be read.
std::optional<History> LoadHistory(const CommandLine& line, std::ostream& err) {
    auto load = LoadHistoryStore(files::In(line.appDir, files::kHistoryStore));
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

RunContext ContextFor(const CommandLine& line, const History& history, long long window,
                      unsigned threads) {
    RunContext context{history};
    context.window = window;
    UseStoredOrderings(context, files::In(line.appDir, files::kSettingsFile));
    if (!line.options.contains("--no-cache")) {
        context.bankerDragCache = files::In(line.appDir, files::kBankerDragCache);
    }
    context.threads = threads;
    return context;
}

// The random 三分 and 分组 forms read ten stored orderings. Like the desktop program at start,
// make them when "随1" is missing, so that both give the same rows for the same folder.
// A failure to save them is a warning of the run.
std::optional<std::string> EnsureRandomOrderings(const CommandLine& line, std::ostream& out) {
    const auto settings = files::In(line.appDir, files::kSettingsFile);
    if (!ReadRandomOrderings(settings)[0].empty()) return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(settings.parent_path(), error);
    const auto written = WriteRandomOrderings(settings);
    if (!written) return "随机分组未能保存：" + written.error;
    out << "生成随机分组 随1-随10：" << settings.string() << '\n';
    return std::nullopt;
}

int Stats(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (!OnlyOptions(line, {"--n", "--threads", "--no-cache"}, err)) return kBadUsage;
    if (!line.words.empty()) {
        err << "hd15x5-cli: stats takes no words: " << line.words[0] << '\n';
        return kBadUsage;
    }
    const auto threads = Threads(line, err);
    if (!threads) return kBadUsage;
    if (!FolderExists(line, err)) return kFailed;

    const auto start = WallClock::now();
    const auto loaded = LoadHistory(line, err);
    if (!loaded) return kFailed;
    const History& history = *loaded;
    const auto window = OmissionWindowFromText(WindowText(line));
    if (auto refusal = RunRefusal(history, window)) {
        err << *refusal << '\n';
        return kFailed;
    }
    const auto orderingsNotSaved = EnsureRandomOrderings(line, out);
    auto result = RunStatistics(ContextFor(line, history, window, *threads));
    if (result.refusal) {
        err << *result.refusal << '\n';
        return kFailed;
    }
    if (orderingsNotSaved) result.warnings.insert(result.warnings.begin(), *orderingsNotSaved);
    const int status = ReportWarnings(result.warnings, err);
    const auto written = WriteSummaryFile(line.appDir, result.rows);
    if (!written) {
        err << "hd15x5-cli: the summary file could not be written: " << written.error << '\n';
        return kFailed;
    }
    out << "统计截止期号：" << history.newest().PeriodText() << '\n'
        << "写入 " << result.rows.size() << " 行："
        << files::In(line.appDir, files::kSummaryFile).string() << '\n'
        << "统计用时：" << ElapsedText(start, WallClock::now()) << '\n';
    return status;
}

int Detail(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (!OnlyOptions(line, {"--n", "--threads", "--no-cache"}, err)) return kBadUsage;
    if (line.words.size() != 1) {
        err << "hd15x5-cli: detail takes one form name\n";
        return kBadUsage;
    }
    const auto threads = Threads(line, err);
    if (!threads) return kBadUsage;
    if (!FolderExists(line, err)) return kFailed;

    const auto& selected = line.words[0];
    const auto windowText = WindowText(line);
    if (auto refusal = DetailRefusal(windowText)) {
        err << *refusal << '\n';
        return kFailed;
    }
    if (selected == kAllFormsEntry) {
        const auto rows =
            SummaryViewRows(ReadTextFile(files::In(line.appDir, files::kSummaryFile)));
        for (const auto& row : rows) out << JoinRow(row) << '\n';
        return kOk;
    }
    const auto loaded = LoadHistory(line, err);
    if (!loaded) return kFailed;
    const History& history = *loaded;
    if (history.empty()) {
        err << kEmptyHistoryRunMessage << '\n';
        return kFailed;
    }
    const auto context = ContextFor(line, history, LeadingInteger(windowText), *threads);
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

int Sample(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (!OnlyOptions(line, {"--draws", "--seed", "--force"}, err)) return kBadUsage;
    if (!line.words.empty()) {
        err << "hd15x5-cli: sample takes no words: " << line.words[0] << '\n';
        return kBadUsage;
    }
    const auto draws =
        line.options.contains("--draws") ? WholeNumber(line.options.at("--draws")) : std::nullopt;
    if (!draws || *draws < 1 || *draws > 1000000) {
        err << "hd15x5-cli: sample needs --draws COUNT, a whole number 1..1000000\n";
        return kBadUsage;
    }
    std::optional<long long> seed = 1;
    if (line.options.contains("--seed")) seed = WholeNumber(line.options.at("--seed"));
    if (!seed) {
        err << "hd15x5-cli: --seed takes a whole number\n";
        return kBadUsage;
    }
    if (!FolderExists(line, err)) return kFailed;

    const auto store = files::In(line.appDir, files::kHistoryStore);
    std::error_code error;
    if (!line.options.contains("--force") && std::filesystem::file_size(store, error) > 0 &&
        !error) {
        err << "hd15x5-cli: " << store.string()
            << " already holds a history; add --force to replace it\n";
        return kFailed;
    }
    std::filesystem::create_directories(store.parent_path(), error);
    const auto history =
        GenerateHistory(static_cast<std::size_t>(*draws), static_cast<std::uint64_t>(*seed));
    const auto written = WriteHistoryStore(store, history);
    if (!written) {
        err << "hd15x5-cli: the history could not be written: " << written.error << '\n';
        return kFailed;
    }
    out << "写入 " << history.size() << " 期：" << history[0].PeriodText() << " - "
        << history.newest().PeriodText() << '\n';
    return kOk;
}

int Add(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (!OnlyOptions(line, {}, err)) return kBadUsage;
    if (line.words.size() != 1 || line.words[0].empty()) {
        err << "hd15x5-cli: add takes the draw as one word, e.g. \"2026042 07 01 12 03 09 \"\n";
        return kBadUsage;
    }
    if (!FolderExists(line, err)) return kFailed;
    const auto history = LoadHistory(line, err);
    if (!history) return kFailed;
    const ManualEntry entry = CheckManualEntry(line.words[0], *history);
    if (entry.outcome != ManualEntry::Outcome::Accepted) {
        err << entry.message << '\n';
        return kFailed;
    }
    const auto store = files::In(line.appDir, files::kHistoryStore);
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

}  // namespace

int Main(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    for (const auto& word : arguments) {
        if (word == "--help" || word == "-h" || word == "help") {
            out << kUsage;
            return kOk;
        }
    }
    const auto line = Parse(arguments, err);
    if (!line) return kBadUsage;
    if (line->command == "stats") return Stats(*line, out, err);
    if (line->command == "detail") return Detail(*line, out, err);
    if (line->command == "sample") return Sample(*line, out, err);
    if (line->command == "add") return Add(*line, out, err);
    if (line->command.empty()) {
        err << kUsage;
    } else {
        err << "hd15x5-cli: unknown command " << line->command << "\n" << kUsage;
    }
    return kBadUsage;
}

}  // namespace hd::cli
