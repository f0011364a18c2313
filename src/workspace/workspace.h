// The program's state as the window shows it, without the window: the data folder and its draw
// history. Commands are plain functions on it that talk to the user only through a UserPort, so
// the window, the command-line tool and the tests run the very same code.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/catalogue.h"
#include "stats/detail_view.h"
#include "stats/form.h"
#include "stats/run.h"
#include "stats/summary_file.h"
#include "store/history.h"
#include "store/refusal.h"
#include "store/sample_history.h"
#include "store/settings.h"
#include "store/text_codec.h"
#include "tickets/slip_list.h"
#include "workspace/user_port.h"

namespace hd {

struct Workspace {
    std::filesystem::path appDir;
    History history;  // oldest first
    // Set when the store exists but cannot be read: the history is unknown, not empty.
    std::optional<std::string> historyUnreadable;
    std::vector<std::string> historyProblems;  // parts of the store the loader skipped
    SlipList slips;                            // Listtzd
    std::string slipListUnsaved;               // why the last save of the list failed

    std::filesystem::path File(std::string_view relative) const;
};

// The workspace of a data folder, its history and slip list loaded.
Workspace OpenWorkspace(const std::filesystem::path& appDir);
void ReloadHistory(Workspace& workspace);
// The slip list's own changes written to the list on disk under the folder's lock; the list then
// also holds what other programs listed meanwhile. A list that could not be saved is told (cue
// "error") and its reason kept in `slipListUnsaved` until a save succeeds.
bool SaveSlipList(Workspace& workspace, UserPort& port);

// What other programs changed in the folder since the workspace last read it, now taken in: a
// store holding other draws is read into the history (its problems and unreadable state too);
// the slip list on disk is merged with the workspace's own changes. The window calls it when the
// files change and when it regains focus.
struct OutsideChanges {
    bool history = false;
    bool slips = false;
};
OutsideChanges FollowOutsideChanges(Workspace& workspace);
inline constexpr std::string_view kHistoryChangedOutside = "开奖数据已被其他程序更新，已重新载入。";
inline constexpr std::string_view kSlipsChangedOutside = "投单列表已被其他程序更改，已重新载入。";

// Today's date and its year, local time.
CalendarDay Today();
int CurrentYear();

// The settings a command reads, from the file as it is now. A file that exists but cannot be
// read is told (cue "error" and the message) and gives nullopt: the command does not go on as if
// nothing were set.
std::optional<CommandSettings> SettingsForCommand(const Workspace& workspace, UserPort& port);

// What commands that need the draws say while the store cannot be read.
std::optional<Refusal> HistoryRefusal(const Workspace& workspace);

// How a run or a detail view is made. The window always keeps the banker/drag cache.
struct RunOptions {
    bool useCache = true;
    unsigned threads = 0;  // 0: every core
    // Make the ten random orderings first when "随1" is missing (the window makes them at
    // start; the command-line tool here, so that both give the same rows for a folder).
    bool makeMissingOrderings = false;
};

// The context every run and detail view of this folder works in: the stored orderings (with
// what was left out of them), the cache, the threads.
RunContext RunContextFor(const Workspace& workspace, const History& history, long long window,
                         const RunOptions& options = {});

// ---- 执行统计 ----
// A run ready to go: its own copy of the history, so that the worker never reads the window's.
struct StatisticsRequest {
    std::shared_ptr<const History> history;
    RunContext context;
    std::filesystem::path appDir;
    std::vector<std::string> notes;  // what was done on the way ("生成随机分组 …")
};
// The question before a run. A run replaces the rows of the statistics grid, ticks included, so
// a click by mistake is asked about; it is over in seconds, so no time is promised.
inline constexpr std::string_view kRunQuestion = "确定要开始执行数据统计吗？";
// On the window's thread: the refusals (N = 0, no draws, an unreadable store) and, with
// `confirm`, kRunQuestion; cue "start" when it goes ahead.
std::optional<StatisticsRequest> PrepareStatistics(const Workspace& workspace, UserPort& port,
                                                   std::string_view windowText,
                                                   const RunOptions& options = {},
                                                   bool confirm = true);
struct StatisticsOutcome {
    RunResult result;
    WriteResult summaryWritten;
    std::string newestPeriod;
    // What the user is told after the rows are shown: a summary file that could not be
    // written, then the run's warnings.
    std::vector<std::string> Problems() const;
};
// On any thread: the run and the summary file. Progress reports go through `control`, which
// ends the job with JobCancelled once cancelled (nothing is written then).
StatisticsOutcome ExecuteStatistics(const StatisticsRequest& request,
                                    const RunProgress& progress = {},
                                    const JobControl* control = nullptr);
// Cue "error" and one message listing the problems, when there are any.
void TellProblems(const std::vector<std::string>& problems, UserPort& port);
// The problems of a job that saves a file: the file not saved (`unsaved`, then why), then the
// job's warnings.
std::vector<std::string> SavedJobProblems(const WriteResult& saved, std::string_view unsaved,
                                          const std::vector<std::string>& warnings);

// ---- the form list's detail view ----
struct DetailRequest {
    std::shared_ptr<const History> history;
    RunContext context;
    std::string selected;
    std::string windowText;
    std::filesystem::path summaryFile;
};
// Refused (cue "error" and the message) for N = 0 and, for a form's items, an unreadable store.
std::optional<DetailRequest> PrepareDetail(const Workspace& workspace, UserPort& port,
                                           std::string_view selected, std::string_view windowText,
                                           const RunOptions& options = {});
DetailView ExecuteDetail(const DetailRequest& request, const DetailProgress& progress = {},
                         const JobControl* control = nullptr);

// ---- manual entry ----
// Checks a typed draw and appends it to the store and the history. The message says why it
// was refused or could not be saved; nothing changes then.
struct EntryResult {
    bool added = false;
    std::string message;
    Draw draw;
};
EntryResult AddDraw(Workspace& workspace, std::string_view text);
// The window's command: asks for the next period's numbers (on an empty history the first
// period of this year), then AddDraw; refusals get cue "error" and the message, and a refused
// text is asked again with what was typed. True when a draw was added.
bool EnterDrawByHand(Workspace& workspace, UserPort& port);

// ---- a sample history (hd15x5-cli sample) ----
// Writes a generated history to the folder's store under the folder's lock. Unless `replace`, a
// store that holds draws, or that exists but cannot be read, is left alone and the result says
// why (looked at under the lock, so two samples never both write).
WriteResult StoreSampleHistory(const std::filesystem::path& appDir, const History& history,
                               bool replace);

// ---- 随机分组 ----
// Ten new orderings in the settings file; cue "3" and the message to run the statistics again.
bool Regroup(const Workspace& workspace, UserPort& port);

}  // namespace hd
