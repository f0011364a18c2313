/*
 * Tests statistics rows against the draws of the history and tells how many hit.
 * PrepareVerification takes the newest draw and the draws to test from the workspace;
 * ExecuteVerification works from that request alone, and FinishVerification needs both the request
 * and the result it gave.
 */
#include "workspace/verify_command.h"

#include <algorithm>

namespace hd {

std::optional<VerificationRequest> PrepareVerification(const Workspace& workspace, UserPort& port) {
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;
    // Tested after the unreadable store, whose own reason would otherwise be hidden behind "no
    // draws".
    if (workspace.history.empty()) {
        Refuse(port, kNothingToVerifyMessage);
        return std::nullopt;
    }
    return VerificationRequest{workspace.history.newest(), DrawsToVerify(workspace.history)};
}

std::vector<std::uint8_t> ExecuteVerification(const VerificationRequest& request,
                                              std::span<const StatisticsRow> rows,
                                              const RunProgress& progress,
                                              const JobControl* control) {
    auto hits = VerifyRows(rows, request.draws, Watched(progress, control));
    // A cancel arriving after the last progress report still ends the job here.
    if (control) control->ThrowIfCancelled();
    return hits;
}

std::size_t FinishVerification(const VerificationRequest& request,
                               const std::vector<std::uint8_t>& hits, UserPort& port) {
    const auto hitCount = static_cast<std::size_t>(std::count(hits.begin(), hits.end(), 1));
    port.PlayCue("3");
    port.Inform(VerificationMessage(request.latest, hits.size(), hitCount));
    return hitCount;
}

}  // namespace hd
