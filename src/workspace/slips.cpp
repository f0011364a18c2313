#include "workspace/slips.h"

#include "store/elapsed_text.h"
#include "store/file_batch.h"
#include "tickets/condition_match.h"
#include "tickets/slip_making.h"

namespace hd {

namespace {

// Slips reach the disk together: one flush for a whole run costs what a flush of one slip
// does. The temporary files are closed as they are written, so only their names wait.
constexpr std::size_t kSlipsPerFlush = 4096;

class SlipWriter {
  public:
    explicit SlipWriter(SlipOutcome& outcome) : outcome_(outcome) {}

    void Add(const SlipDraft& draft) {
        if (!draft) {
            outcome_.problems.push_back(draft.refusal->reason);
            return;
        }
        if (!folderMade_) {
            std::error_code ignored;
            std::filesystem::create_directories(draft.path.parent_path(), ignored);
            folderMade_ = true;
        }
        if (const WriteResult added = batch_.AddText(draft.path, draft.text); !added) {
            ReleaseSlipName(draft);
            outcome_.problems.push_back("投注单未能写入：" + added.error);
            return;
        }
        names_.push_back(draft.name);
        reserved_.push_back(draft.reserved);
        if (batch_.Pending() >= kSlipsPerFlush) Flush();
    }

    void Flush() {
        const auto committed = batch_.Commit();
        for (std::size_t i = 0; i < committed.size(); ++i) {
            if (committed[i].result) {
                outcome_.made.push_back({names_[i], committed[i].path});
            } else {
                // A numbered name held by an empty file is given up again.
                if (reserved_[i]) std::filesystem::remove(committed[i].path, ignored_);
                outcome_.problems.push_back("投注单未能写入：" + committed[i].result.error);
            }
        }
        names_.clear();
        reserved_.clear();
    }

  private:
    SlipOutcome& outcome_;
    FileBatch batch_;
    std::vector<std::string> names_;  // of the files pending in the batch
    std::vector<bool> reserved_;      // whether each was reserved by an empty file
    std::error_code ignored_;
    bool folderMade_ = false;
};

}  // namespace

std::optional<SlipRequest> PrepareSlips(const Workspace& workspace, UserPort& port,
                                        const std::vector<StatisticsRow>& rows,
                                        const std::optional<OwnPick>& ownPick, SlipClock clock) {
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;
    port.PlayCue("start");
    SlipRequest request;
    request.start = clock.now();
    request.appDir = workspace.appDir;
    request.rowCount = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].tick.empty())
            request.ticked.push_back({i, rows[i].formName, rows[i].itemText});
    }
    request.ownPick = ownPick;
    request.period = NextPeriod(workspace.history, LocalYear(request.start));
    request.reference = workspace.history.empty() ? 0 : workspace.history.newest().mask;
    request.maker = SlipMaker(workspace.appDir);
    request.clock = std::move(clock);
    return request;
}

SlipOutcome ExecuteSlips(const SlipRequest& request, const RunProgress& progress,
                         const JobControl* control) {
    SlipOutcome outcome;
    SlipWriter writer(outcome);
    const auto header = [&request] {
        return SlipHeader{request.period, request.maker, request.clock.text(request.clock.now())};
    };
    if (request.ownPick) {
        outcome.ownPickRefusal = OwnPickRefusal(*request.ownPick);
        if (!outcome.ownPickRefusal) {
            writer.Add(OwnPickSlipDraft(request.appDir, header(), *request.ownPick));
        }
    }
    for (const SlipCondition& row : request.ticked) {
        if (control && control->Cancelled()) {
            outcome.cancelled = true;
            break;
        }
        writer.Add(CompleteSlipDraft(request.appDir, header(), row.formName, row.itemText,
                                     request.reference));
        if (progress) progress(row.row + 1, request.rowCount);
    }
    writer.Flush();
    if (progress && !outcome.cancelled) progress(request.rowCount, request.rowCount);
    return outcome;
}

std::string FinishSlips(Workspace& workspace, const SlipRequest& request,
                        const SlipOutcome& outcome, UserPort& port) {
    std::vector<std::string> names;
    names.reserve(outcome.made.size());
    for (const MadeSlip& slip : outcome.made) names.push_back(slip.name);
    PutSlipNames(workspace.slips, names);
    if (!names.empty()) SaveSlipList(workspace, port);
    std::string status;
    if (outcome.cancelled) {
        status = "■操作已取消";
    } else {
        status = "■组号用时：" + ElapsedText(request.start, request.clock.now());
        port.PlayCue("success");
    }
    TellProblems(outcome.problems, port);
    return status;
}

void ClearUntickedSlipsCommand(Workspace& workspace, UserPort& port) {
    const SlipClearing clearing = ClearUntickedSlips(workspace.slips, workspace.appDir);
    if (!clearing.removed.empty()) SaveSlipList(workspace, port);
    port.PlayCue("2");
    TellProblems(clearing.problems, port);
}

std::optional<SlipView> ShowCurrentSlip(const Workspace& workspace, UserPort& port) {
    const SlipEntry* current = workspace.slips.Current();
    if (!current) return std::nullopt;
    SlipShown shown = ShowSlip(workspace.appDir, current->name);
    if (!shown.unreadable.empty()) TellProblems({shown.unreadable}, port);
    if (shown.view) port.PlayCue("ok");
    return std::move(shown.view);
}

}  // namespace hd
