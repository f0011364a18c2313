// 根据选定条件制作完全投单 and the slip list's commands on the workspace. Slips are made as the
// statistics run is: prepared on the window's thread, written on a worker with progress and a
// stop button, and finished on the window's thread (names into the list, cues, messages).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/run.h"
#include "stats/statistics_row.h"
#include "store/refusal.h"
#include "tickets/own_pick.h"
#include "tickets/slip_files.h"
#include "tickets/slip_list.h"
#include "workspace/workspace.h"

namespace hd {

// A ticked grid row.
struct SlipCondition {
    std::size_t row = 0;  // 0-based data row
    std::string formName;
    std::string itemText;
};

struct SlipRequest {
    std::filesystem::path appDir;
    std::size_t rowCount = 0;           // grid data rows: the progress runs up to it
    std::vector<SlipCondition> ticked;  // in grid order
    std::optional<OwnPick> ownPick;     // the ball panel's pick, when the panel is shown
    std::string period;                 // NextPeriod, for every slip of the run
    NumberMask reference = 0;           // the latest draw, which 出号再现 rows compare with
    std::string maker;                  // the user's name
    SlipClock clock;
    SlipTime start;
};

inline constexpr std::string_view kSlipsNeedConditions =
    "你没有勾选任何组合条件，选号面板也没有打开，没有可制作的投注单！"
    "请先在统计表中勾选条件，或打开选号面板选号。";

// On the window's thread: cue "start" and the clock read. Refused (cue "error" and the message)
// when no row is ticked and the panel is hidden or its pick makes no slip, and when the history
// store cannot be read. `ownPick` is the ball panel's pick when the panel is
// shown (OwnPickFromPanel), nullopt when it is hidden.
std::optional<SlipRequest> PrepareSlips(const Workspace& workspace, UserPort& port,
                                        const std::vector<StatisticsRow>& rows,
                                        const std::optional<OwnPick>& ownPick,
                                        SlipClock clock = {});

struct MadeSlip {
    std::string name;
    std::filesystem::path path;
};
struct SlipOutcome {
    std::vector<MadeSlip> made;             // in order, the own-pick slip first
    std::vector<std::string> problems;      // slips that could not be written, and why
    std::optional<Refusal> ownPickRefusal;  // the panel's pick made no slip (the window is silent)
    bool cancelled = false;
};
// On any thread: makes and writes the slips, the own-pick slip first, then one per ticked row;
// a row whose slip cannot be written is reported and the others still get theirs. Progress
// (rows done, rowCount) after every ticked row. A cancel stops between slips: the slips written
// so far stay and are listed.
SlipOutcome ExecuteSlips(const SlipRequest& request, const RunProgress& progress = {},
                         const JobControl* control = nullptr);

// On the window's thread: the names join the slip list (the last one current), cue "success"
// (none when cancelled), then the problems with cue "error". Returns the status text
// ("■组号用时：…", or "■操作已取消").
std::string FinishSlips(Workspace& workspace, const SlipRequest& request,
                        const SlipOutcome& outcome, UserPort& port);

// ---- the slip list ----
// 清除未选, run as a job. On the window's thread: the unticked names, after a question naming how
// many slip files will be deleted when there are any ("取消" the default answer); nullopt when
// the user keeps them.
struct SlipClearingRequest {
    std::filesystem::path appDir;
    std::vector<std::string> names;  // the unticked items, in list order
};
std::optional<SlipClearingRequest> PrepareClearing(const Workspace& workspace, UserPort& port);
std::string ClearingQuestion(std::size_t files);

struct SlipClearingOutcome {
    SlipClearing clearing;
    bool cancelled = false;
};
// On any thread: the files deleted one at a time, progress (done, names) after each. A cancel
// stops between files: the names whose files are gone still leave the list.
SlipClearingOutcome ExecuteClearing(const SlipClearingRequest& request,
                                    const RunProgress& progress = {},
                                    const JobControl* control = nullptr);
// On the window's thread: the removed names leave the list, which is saved; cue "2" (none when
// cancelled), then the files that could not be deleted with cue "error".
void FinishClearing(Workspace& workspace, const SlipClearingOutcome& outcome, UserPort& port);
// The three in turn, for a caller that need not wait on a worker.
void ClearUntickedSlipsCommand(Workspace& workspace, UserPort& port);
// A left click on the list: the current slip's view and cue "ok"; nothing when there is no
// current item or its file is gone; cue "error" and the message when it cannot be read.
std::optional<SlipView> ShowCurrentSlip(const Workspace& workspace, UserPort& port);

}  // namespace hd
