// 旋转矩阵 on the workspace: the picked numbers and "中m保t" checked, the wheel searched on a
// worker within its budget, its guarantee proven, and the slip written in the complete-slip
// layout, named period + "期旋转" + v + "码中" + m + "保" + t + "-" + n, into the slip list.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "stats/run.h"
#include "store/refusal.h"
#include "tickets/own_pick.h"
#include "tickets/slip_files.h"
#include "tickets/wheel.h"
#include "workspace/slips.h"
#include "workspace/workspace.h"

namespace hd {

inline constexpr double kWheelDefaultSeconds = 1.0;
inline constexpr double kWheelMostSeconds = 3600.0;

// The picked numbers of a typed text (numbers 1..15, one or two digits, separated by blanks or
// commas), or why they cannot make a wheel.
struct WheelNumbers {
    NumberMask numbers = 0;
    std::optional<Refusal> refusal;  // set: no wheel of these
};
WheelNumbers ReadWheelNumbers(std::string_view text);
// The numbers a ball panel's pick offers a wheel, bankers and drags alike, ascending.
std::string WheelNumbersOfPick(const OwnPick& pick);
// Why "中hit保keep" is no guarantee a wheel can give, if it is none.
std::optional<Refusal> WheelGoalRefusal(int hit, int keep);
// A time budget as typed or stored: seconds 0..3600 in decimal digits ("0.5"); nullopt else.
std::optional<double> ReadWheelSeconds(std::string_view text);

// "旋转10码中4保4".
std::string WheelTitle(const WheelGoal& goal);

struct WheelRequest {
    std::filesystem::path appDir;
    WheelGoal goal;
    double seconds = kWheelDefaultSeconds;
    WheelBudget budget;
    std::string period;  // NextPeriod
    std::string maker;
    SlipClock clock;
    std::string note;  // a stored budget that could not be read, said with the result
};

struct WheelAsk {
    std::string numbers;            // as typed
    int hit = 0;                    // m
    int keep = 0;                   // t
    std::optional<double> seconds;  // none: the setting "xzsj", else 1
    std::uint64_t seed = 1;
};

// On the window's thread: refused with cue "error" and the message for numbers or a goal that
// make no wheel, and when the history store cannot be read (the period comes from it); else
// cue "start" and the request.
std::optional<WheelRequest> PrepareWheel(const Workspace& workspace, UserPort& port,
                                         const WheelAsk& ask, SlipClock clock = {});

struct WheelOutcome {
    std::optional<MadeSlip> made;
    Wheel wheel;
    double secondsUsed = 0;
    std::string failure;  // the guarantee not kept, or the slip not written: nothing listed
    std::string note;
};
// On any thread: the search (progress in steps of its budget; a cancel ends it with
// JobCancelled and nothing is written), the proof of the guarantee over every m-subset, and
// the slip written.
WheelOutcome ExecuteWheel(const WheelRequest& request, const RunProgress& progress = {},
                          const JobControl* control = nullptr);
// "旋转10码中4保4：51注（理论下界50注，贪心法56注），用时1.02秒。"
std::string WheelSummary(const WheelRequest& request, const WheelOutcome& outcome);
// On the window's thread: the slip joins the list as its current item with cue "ok", or the
// failure is told with cue "error".
void FinishWheel(Workspace& workspace, const WheelOutcome& outcome, UserPort& port);

}  // namespace hd
