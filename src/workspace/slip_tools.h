// 投单优选 and 投单兑奖 on the workspace: merging the ticked slips into an optimised slip, and
// checking the slip shown for prizes. Both talk to the user only through the port.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/run.h"
#include "tickets/prize_check.h"
#include "tickets/slip_files.h"
#include "tickets/slip_merge.h"
#include "workspace/slips.h"
#include "workspace/workspace.h"

namespace hd {

// ---- 投单优选 ----
inline constexpr std::string_view kMergeNeedsSlips = "你至少要选择一份投单！";

struct MergeRequest {
    std::filesystem::path appDir;
    std::vector<std::string> sources;  // slip names, in list order
    ToleranceRange range;
    std::string period;  // NextPeriod
    std::string maker;   // the user's name
    SlipClock clock;
};

// The request for these sources and range, made on the window's thread.
MergeRequest MergeRequestFor(const Workspace& workspace, std::vector<std::string> sources,
                             ToleranceRange range, SlipClock clock = {});
// The window's command up to the work: cue "error" and the message when no slip is ticked (or
// the history store cannot be read); then the question for the range. nullopt when the question
// is cancelled (silently), and with cue "error" and why when the answer holds no "-" or its
// range can keep nothing (ToleranceRefusal).
std::optional<MergeRequest> PrepareMerge(const Workspace& workspace, UserPort& port,
                                         SlipClock clock = {});

struct MergeOutcome {
    std::optional<Refusal> refusal;     // the range can keep nothing: nothing read or written
    std::optional<MadeSlip> made;       // the optimised slip, once written
    std::int64_t sourceBets = 0;        // T: the bets the sources state
    std::size_t kept = 0;               // M
    std::vector<std::string> missing;   // sources without a file: they add nothing
    std::vector<std::string> problems;  // sources that could not be read, a failed write
};
// On any thread: refuses a range that can keep nothing (ToleranceRefusal); else reads the
// sources in order, keeps the combinations that lo..hi of them hold
// and writes the optimised slip. Progress in three steps (read, merged, written). A source that
// is missing or cannot be read adds nothing and the others still count. Once cancelled, the
// next step ends the work with JobCancelled and nothing is written.
MergeOutcome ExecuteMerge(const MergeRequest& request, const RunProgress& progress = {},
                          const JobControl* control = nullptr);
// On the window's thread: the refusal with cue "error"; or the new name joins the list as its
// current item, cue "ok", then the problems with cue "error".
void FinishMerge(Workspace& workspace, const MergeOutcome& outcome, UserPort& port);

// ---- 投单兑奖 ----
// The page opened after a first prize: the setting's value, when it is a web address.
struct ResultsPage {
    std::string address;  // set: open it
    std::string note;     // set: why nothing is opened, added to the message
};
ResultsPage ResultsPageOf(const std::filesystem::path& appDir);

// A slip checked: its name and the checked view.
struct CheckedSlip {
    std::string name;
    PrizeCheck check;
};
// The check of a named slip: refused (cue "error" and the message) when the history store
// cannot be read, when the draw of the slip's period is not in the history yet, when the file is
// gone or cannot be read (ReadSlipText: a link out of the slip folder included), and when it holds
// no combination line to check.
std::optional<CheckedSlip> CheckSlip(const Workspace& workspace, std::string_view name,
                                     UserPort& port);
// The window's command on the slip its view shows (`viewText`): refused while the view shows
// its hint. nullopt: leave the view as it is.
std::optional<CheckedSlip> CheckShownSlip(const Workspace& workspace, std::string_view viewText,
                                          UserPort& port);
// Once the checked view is shown: cue "haha" and the message when something was won, and for
// a first prize the results page opened.
void ReportPrizes(const Workspace& workspace, const CheckedSlip& checked, UserPort& port);

}  // namespace hd
