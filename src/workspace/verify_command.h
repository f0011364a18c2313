// 验证组合 on the workspace, in three steps as the long commands are: prepared on the window's
// thread (refusals), the rows tested on any thread (a detail view has 420,420 of them), and the
// result told on the window's thread (cue "3" and the message).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "stats/run.h"
#include "stats/statistics_row.h"
#include "tickets/verification.h"
#include "workspace/workspace.h"

namespace hd {

inline constexpr std::string_view kNothingToVerifyMessage =
    "没有开奖数据，无法验证组合。请先更新数据或录入开奖号码。";

struct VerificationRequest {
    Draw latest;
    VerificationDraws draws;
};
// Refused (cue "error" and the message) while the history store cannot be read or holds no
// draw.
std::optional<VerificationRequest> PrepareVerification(const Workspace& workspace, UserPort& port);

// Every row's result (1 hit, 0 miss). Progress (rows done, rows) goes through `control`, which
// ends the job with JobCancelled once cancelled.
std::vector<std::uint8_t> ExecuteVerification(const VerificationRequest& request,
                                              std::span<const StatisticsRow> rows,
                                              const RunProgress& progress = {},
                                              const JobControl* control = nullptr);

// Cue "3" and the message; returns the number of hits.
std::size_t FinishVerification(const VerificationRequest& request,
                               const std::vector<std::uint8_t>& hits, UserPort& port);

}  // namespace hd
