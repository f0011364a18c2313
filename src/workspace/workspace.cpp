/*
 * Keeps the window's state in step with the data folder and carries out the commands on it.
 * Loading fills the Workspace from disk, while changes to the draw store, the slip list and the
 * random orderings run inside ChangeDataFolder. Statistics and detail views are split in two: a
 * Prepare function refuses or builds a request with its own copy of the history, and an Execute
 * function works from that request without the Workspace. An unreadable store does not stop the
 * workspace from opening; its reason is kept, and commands that need the draws ask HistoryRefusal
 * first.
 */
#include "workspace/workspace.h"

#include <ctime>

#include "forms/catalogue.h"
#include "forms/random_orderings.h"
#include "stats/summary_file.h"
#include "store/data_folder_lock.h"
#include "store/file_names.h"
#include "store/platform.h"
#include "store/sample_history.h"
#include "store/view_state.h"

namespace hd {

std::filesystem::path Workspace::File(std::string_view relative) const {
    return files::In(appDir, relative);
}

Workspace OpenWorkspace(const std::filesystem::path& appDir) {
    Workspace workspace;
    // Set before anything is loaded, since File builds both paths on it.
    workspace.appDir = appDir;
    ReloadHistory(workspace);
    workspace.slips = LoadSlipList(workspace.File(files::kViewStateFile));
    return workspace;
}

bool SaveSlipList(Workspace& workspace, UserPort& port) {
    const WriteResult saved = ChangeDataFolder(workspace.appDir, [&] {
        return SaveSlipNames(workspace.File(files::kViewStateFile), workspace.slips);
    });
    // A successful save clears the reason left by an earlier failure, so the field describes the
    // latest attempt only.
    workspace.slipListUnsaved = saved ? std::string() : "投单列表未能保存：" + saved.error;
    if (!saved) TellProblems({workspace.slipListUnsaved}, port);
    return saved.ok;
}

// The draws, the unreadable reason and the problems are replaced together, so that they describe
// the same reading of the store.
void ReloadHistory(Workspace& workspace) {
    HistoryLoad load = LoadHistoryStore(workspace.File(files::kHistoryStore));
    workspace.history = std::move(load.history);
    workspace.historyUnreadable = std::move(load.unreadable);
    workspace.historyProblems = std::move(load.problems);
}

namespace {

// Compares period and balls place by place, so the same draws in another order count as different.
// The size test comes first and keeps `b[i]` within range.
bool SameDraws(const History& a, const History& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Period() != b[i].Period() || a[i].balls != b[i].balls) return false;
    }
    return true;
}

}  // namespace

OutsideChanges FollowOutsideChanges(Workspace& workspace) {
    OutsideChanges changes;
    HistoryLoad load = LoadHistoryStore(workspace.File(files::kHistoryStore));
    // The reason is compared as well as the draws: a store that turns unreadable, or readable
    // again, is a change even if both histories are empty.
    if (load.unreadable != workspace.historyUnreadable ||
        !SameDraws(load.history, workspace.history)) {
        workspace.history = std::move(load.history);
        workspace.historyUnreadable = std::move(load.unreadable);
        workspace.historyProblems = std::move(load.problems);
        changes.history = true;
    }
    // A list that cannot be read now is left as shown: there is nothing to follow.
    if (const auto head = LoadViewStateHead(workspace.File(files::kViewStateFile));
        head && head->slipNames != workspace.slips.stored) {
        FollowStoredSlipNames(workspace.slips, head->slipNames);
        changes.slips = true;
    }
    return changes;
}

std::optional<CommandSettings> SettingsForCommand(const Workspace& workspace, UserPort& port) {
    CommandSettings settings = ReadCommandSettings(workspace.File(files::kSettingsFile));
    if (settings.unreadable) {
        Refuse(port, *settings.unreadable);
        return std::nullopt;
    }
    return settings;
}

// Gives nullopt for a readable store without draws too; a command that needs at least one draw has
// to test for that itself, as PrepareVerification does.
std::optional<Refusal> HistoryRefusal(const Workspace& workspace) {
    if (!workspace.historyUnreadable) return std::nullopt;
    return Refusal{*workspace.historyUnreadable};
}

CalendarDay Today() {
    const std::tm now = platform::LocalTime(std::time(nullptr));
    // tm_year counts from 1900 and tm_yday from 0, so 1 January becomes day 1.
    return {now.tm_year + 1900, now.tm_yday + 1};
}

int CurrentYear() {
    return Today().year;
}

// The context is made over the caller's history. A caller that passes it to another thread keeps
// that history beside it, as StatisticsRequest and DetailRequest do with their shared pointer.
RunContext RunContextFor(const Workspace& workspace, const History& history, long long window,
                         const RunOptions& options) {
    RunContext context{history};
    context.window = window;
    UseStoredOrderings(context, workspace.File(files::kSettingsFile));
    if (options.useCache) context.bankerDragCache = workspace.File(files::kBankerDragCache);
    context.threads = options.threads;
    return context;
}

std::optional<StatisticsRequest> PrepareStatistics(const Workspace& workspace, UserPort& port,
                                                   std::string_view windowText,
                                                   const RunOptions& options, bool confirm) {
    // Comes before RunRefusal, which would otherwise judge a history that is unknown and not
    // really empty.
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;
    const long long window = OmissionWindowFromText(windowText);
    if (Refused(port, RunRefusal(workspace.history, window))) return std::nullopt;
    // Asked only after the refusals, so the user never confirms a run that cannot start.
    if (confirm && !port.Confirm(kRunQuestion)) {
        return std::nullopt;
    }
    port.PlayCue("start");
    std::vector<std::string> notes;
    std::optional<std::string> notMade;
    if (options.makeMissingOrderings) {
        const auto settings = workspace.File(files::kSettingsFile);
        // Tells a write from orderings found already there: both end without an error, but only
        // the first earns the note below.
        bool made = false;
        // Looked at again under the lock: another run may be making them at this moment.
        const WriteResult written = ChangeDataFolder(workspace.appDir, [&] {
            if (!ReadRandomOrderings(settings)[0].empty()) return WriteResult{};
            // The error can be dropped because a folder that could not be made shows up as a
            // failed write just after, with its reason.
            std::error_code ignored;
            std::filesystem::create_directories(settings.parent_path(), ignored);
            made = true;
            return WriteRandomOrderings(settings);
        });
        if (!written) {
            // Not being able to save the orderings does not stop the run. The message waits here
            // until there is a context whose warnings can take it.
            notMade = "随机分组未能保存：" + written.error;
        } else if (made) {
            notes.push_back("生成随机分组 随1-随10：" + settings.string());
        }
    }
    auto history = std::make_shared<const History>(workspace.history);
    // Built after the orderings are written, because RunContextFor reads them from the settings
    // file. The pointer is copied into the request and not moved, as `*history` is still needed
    // for the context, which must refer to this same copy.
    StatisticsRequest request{history, RunContextFor(workspace, *history, window, options),
                              workspace.appDir, std::move(notes)};
    // Put in front, so the cause is read before any warning RunContextFor added about the
    // orderings themselves.
    if (notMade) request.context.warnings.insert(request.context.warnings.begin(), *notMade);
    return request;
}

StatisticsOutcome ExecuteStatistics(const StatisticsRequest& request, const RunProgress& progress,
                                    const JobControl* control) {
    StatisticsOutcome outcome;
    outcome.result = RunStatistics(request.context, Watched(progress, control));
    // Catches a cancel that came after the last progress report, while the old summary file is
    // still untouched.
    if (control) control->ThrowIfCancelled();
    outcome.summaryWritten = WriteSummaryFile(request.appDir, outcome.result.rows);
    // Needs at least one draw, which the refusals in PrepareStatistics see to.
    outcome.newestPeriod = request.history->newest().PeriodText();
    return outcome;
}

std::vector<std::string> SavedJobProblems(const WriteResult& saved, std::string_view unsaved,
                                          const std::vector<std::string>& warnings) {
    std::vector<std::string> problems;
    if (!saved) problems.push_back(std::string(unsaved) + saved.error);
    problems.insert(problems.end(), warnings.begin(), warnings.end());
    return problems;
}

std::vector<std::string> StatisticsOutcome::Problems() const {
    return SavedJobProblems(summaryWritten, "统计结果未能写入汇总文件：", result.warnings);
}

void TellProblems(const std::vector<std::string>& problems, UserPort& port) {
    if (problems.empty()) return;
    std::string text;
    for (const auto& problem : problems) {
        if (!text.empty()) text += '\n';
        text += problem;
    }
    Refuse(port, text);
}

std::optional<DetailRequest> PrepareDetail(const Workspace& workspace, UserPort& port,
                                           std::string_view selected, std::string_view windowText,
                                           const RunOptions& options) {
    if (Refused(port, DetailRefusal(windowText))) return std::nullopt;
    // The order of the two tests matters: Refused also tells the user, so asking it first would
    // give the error for kAllFormsEntry, which goes ahead without a readable store.
    if (selected != kAllFormsEntry && Refused(port, HistoryRefusal(workspace))) return std::nullopt;
    auto history = std::make_shared<const History>(workspace.history);
    // The window of 1 only fills the context; what the user typed travels as `windowText` and is
    // handed to ShowFormDetail separately.
    return DetailRequest{history, RunContextFor(workspace, *history, 1, options),
                         std::string(selected), std::string(windowText),
                         workspace.File(files::kSummaryFile)};
}

DetailView ExecuteDetail(const DetailRequest& request, const DetailProgress& progress,
                         const JobControl* control) {
    DetailView view = ShowFormDetail(request.selected, request.windowText, request.context,
                                     request.summaryFile, Watched(progress, control));
    if (control) control->ThrowIfCancelled();
    return view;
}

// The store is not touched until the entry is accepted, and `added` turns true only after the
// write has succeeded. Nothing is told to the user here: the caller gets the message and decides.
EntryResult AddDraw(Workspace& workspace, std::string_view text) {
    EntryResult result;
    if (workspace.historyUnreadable) {
        result.message = *workspace.historyUnreadable;
        return result;
    }
    const ManualEntry entry = CheckManualEntry(text, workspace.history, CurrentYear());
    if (entry.outcome != ManualEntry::Outcome::Accepted) {
        result.message = entry.message;  // empty for a cancelled question
        return result;
    }
    const auto store = workspace.File(files::kHistoryStore);
    std::error_code ignored;
    std::filesystem::create_directories(store.parent_path(), ignored);
    // Appended to the store as it is now, which another program may have changed since it was
    // read; the history is read again either way, so that it shows what the store holds.
    const WriteResult written =
        ChangeDataFolder(workspace.appDir, [&] { return AppendDrawToStore(store, entry.draw); });
    ReloadHistory(workspace);
    if (!written) {
        result.message = "开奖数据未能保存，未作任何改动：" + written.error;
        return result;
    }
    result.added = true;
    result.draw = entry.draw;
    return result;
}

namespace {

// The question of the manual entry, with an example of the period asked for.
std::string ManualEntryPrompt(const std::string& next) {
    return "请手动输入" + next + "期开奖号码：期号后接5个两位号码，以空格分隔。\n例如：" + next +
           " 01 03 07 09 12";
}

}  // namespace

bool EnterDrawByHand(Workspace& workspace, UserPort& port) {
    // Refused before the question, so nobody types a draw that AddDraw would turn down for the
    // same reason.
    if (Refused(port, HistoryRefusal(workspace))) return false;
    // An empty history has no last period to follow: the first draw of this year is proposed.
    const std::string next = workspace.history.empty() ? std::to_string(CurrentYear()) + "001"
                                                       : NextPeriodText(workspace.history);
    const std::string title = "请手动输入" + next + "期开奖号码";
    const std::string prompt = ManualEntryPrompt(next);
    // The trailing blank parts the period from the numbers typed after it, as in "2024001 ".
    std::string proposal = next + " ";
    for (;;) {
        // The period is proposed for the user to type the numbers after it.
        const auto answer = port.AskToComplete(title, prompt, proposal);
        if (!answer) return false;
        // A typing mistake is said and asked again with what was typed, so nothing is lost.
        const ManualEntry checked = CheckManualEntry(*answer, workspace.history, CurrentYear());
        if (checked.outcome == ManualEntry::Outcome::Refused) {
            Refuse(port, checked.message);
            proposal = *answer;
            continue;
        }
        // AddDraw checks the text again, since it can also be called on its own. An answer that is
        // neither accepted nor refused gets this far as well: it comes back with `added` false and
        // an empty message, so the command ends silently. A failed save ends the command too,
        // without asking again.
        const EntryResult result = AddDraw(workspace, *answer);
        if (!result.added && !result.message.empty()) Refuse(port, result.message);
        return result.added;
    }
}

WriteResult StoreSampleHistory(const std::filesystem::path& appDir, const History& history,
                               bool replace) {
    const auto store = files::In(appDir, files::kHistoryStore);
    return ChangeDataFolder(appDir, [&] {
        // With `replace` the present store is not even read, so one that cannot be read does not
        // stand in the way.
        if (!replace) {
            // A store that cannot be read is not empty: like every other command, leave it alone.
            const FileRead current = ReadTextFileChecked(store);
            if (current.unreadable()) {
                return WriteResult::Failure(UnreadableStoreMessage(store, current.error));
            }
            // Any text counts as draws, even if no draw could be read from it, so a damaged store
            // is not overwritten unasked.
            if (!current.text.empty()) {
                return WriteResult::Failure(store.string() +
                                            " 中已有开奖数据；要替换它，请加 --force。");
            }
        }
        return WriteHistoryStore(store, history);
    });
}

// The Workspace stays as it is: the orderings live in the settings file, and RunContextFor reads
// them from there for each new run or detail view. Rows already shown still come from the old
// ones, hence the advice to run the statistics again.
bool Regroup(const Workspace& workspace, UserPort& port) {
    const WriteResult written = ChangeDataFolder(workspace.appDir, [&] {
        return WriteRandomOrderings(workspace.File(files::kSettingsFile));
    });
    if (!written) {
        Refuse(port, "随机分组未能保存：" + written.error);
        return false;
    }
    port.PlayCue("3");
    port.Inform("随机分组操作成功，软件共产生10个重新分组，请执行数据统计操作！");
    return true;
}

}  // namespace hd
