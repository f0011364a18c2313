/*
 * Makes slip files from the ticked grid rows and the panel's pick, and deletes the files of
 * unticked names. Both jobs go through three steps: a Prepare function refuses or asks and copies
 * what the work needs into a request, an Execute function works from that request alone and fills
 * an outcome, and a Finish function carries the outcome into the list and to the user. Execute
 * takes neither the Workspace nor the port, which is what lets it run on a worker. Finish is
 * needed after a cancelled run too, or slips already written would be missing from the list.
 */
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

// Collects drafts into one batch and sorts the results into the outcome. Entry i of `names_` and
// `reserved_` belongs to the i-th file pending in `batch_`, so the three must grow and empty
// together. No destructor commits the rest: the owner has to call Flush after the last Add.
class SlipWriter {
  public:
    explicit SlipWriter(SlipOutcome& outcome) : outcome_(outcome) {}

    void Add(const SlipDraft& draft) {
        if (!draft) {
            outcome_.problems.push_back(draft.refusal->reason);
            return;
        }
        // Done once per writer, from the first draft's path, so later drafts are expected in the
        // same folder. An error is dropped here because the write that follows reports its own
        // failure.
        if (!folderMade_) {
            std::error_code ignored;
            std::filesystem::create_directories(draft.path.parent_path(), ignored);
            folderMade_ = true;
        }
        // A file that fails here never joins `names_` or `reserved_`, which keeps their indexes in
        // step with the batch. Its name is released at once, since Flush will not see it.
        if (const WriteResult added = batch_.AddText(draft.path, draft.text); !added) {
            ReleaseSlipName(draft);
            outcome_.problems.push_back("投注单未能写入：" + added.error);
            return;
        }
        names_.push_back(draft.name);
        reserved_.push_back(draft.reserved);
        // With 5000 good drafts, the 4096th triggers a flush here and the other 904 wait for the
        // caller's final Flush.
        if (batch_.Pending() >= kSlipsPerFlush) Flush();
    }

    // Relies on Commit answering for the pending files in the order they were added. A slip counts
    // as made only here, not when Add accepted it.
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

// With no ticked row, only the panel's pick could make a slip.
std::optional<Refusal> NothingToMakeRefusal(const std::optional<OwnPick>& ownPick) {
    if (!ownPick) return Refusal{std::string(kSlipsNeedConditions)};
    // A usable pick gives nullopt, so the run goes ahead with the own-pick slip alone.
    if (auto refusal = OwnPickRefusal(*ownPick)) {
        refusal->reason = "你没有勾选任何组合条件，" + refusal->reason;
        return refusal;
    }
    return std::nullopt;
}

}  // namespace

std::optional<SlipRequest> PrepareSlips(const Workspace& workspace, UserPort& port,
                                        const std::vector<StatisticsRow>& rows,
                                        const std::optional<OwnPick>& ownPick, SlipClock clock) {
    SlipRequest request;
    // The index counts unticked rows too, because progress is later reported by position in the
    // grid.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].tick.empty())
            request.ticked.push_back({i, rows[i].formName, rows[i].itemText});
    }
    // The pick is judged here only when no row is ticked. Beside ticked rows an unusable pick does
    // not stop the run; ExecuteSlips records its refusal instead.
    if (request.ticked.empty() && Refused(port, NothingToMakeRefusal(ownPick))) {
        return std::nullopt;
    }
    if (Refused(port, HistoryRefusal(workspace))) return std::nullopt;
    port.PlayCue("start");
    request.start = clock.now();
    request.appDir = workspace.appDir;
    request.rowCount = rows.size();
    request.ownPick = ownPick;
    request.period = NextPeriod(workspace.history, LocalYear(request.start));
    // newest() is asked only of a history that has draws; an empty one gives the reference 0.
    request.reference = workspace.history.empty() ? 0 : workspace.history.newest().mask;
    request.maker = SlipMaker(workspace.appDir);
    // Moved last, as `clock` is still read for the start time above.
    request.clock = std::move(clock);
    return request;
}

SlipOutcome ExecuteSlips(const SlipRequest& request, const RunProgress& progress,
                         const JobControl* control) {
    SlipOutcome outcome;
    SlipWriter writer(outcome);
    // Called anew for each slip, so the time in the header is that slip's own while period and
    // maker stay the same for the run.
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
        // With 10 rows and ticks on indexes 2 and 7, this reports 3 of 10 and 8 of 10; the report
        // after the loop brings it to 10 of 10. The slip may still be pending in the batch at this
        // point.
        if (progress) progress(row.row + 1, request.rowCount);
    }
    // Needed after a cancel as well: drafts accepted before it are still pending and become slips
    // only now.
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
    // An outcome without slips leaves the saved list untouched.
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

std::string ClearingQuestion(std::size_t files) {
    return "清除未选将删除 " + std::to_string(files) +
           " 份未勾选的投注单文件（已中奖的投注单和优选单也一样），删除后不能恢复。\n"
           "确定要删除吗？";
}

std::optional<SlipClearingRequest> PrepareClearing(const Workspace& workspace, UserPort& port) {
    SlipClearingRequest request{workspace.appDir, UntickedSlipNames(workspace.slips)};
    std::size_t files = 0;
    for (const std::string& name : request.names) {
        const SlipFileName file = SlipFileOf(workspace.appDir, name);
        std::error_code ignored;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // a file. Of 5 unticked names with 2 files present, the question says 2 while the request
        // keeps all 5.
        if (file && std::filesystem::exists(std::filesystem::symlink_status(file.path, ignored)))
            ++files;
    }
    // Names whose files are gone leave the list without a question: nothing is lost.
    if (files > 0 && !port.ConfirmRisky(ClearingQuestion(files), "删除")) return std::nullopt;
    return request;
}

SlipClearingOutcome ExecuteClearing(const SlipClearingRequest& request, const RunProgress& progress,
                                    const JobControl* control) {
    SlipClearingOutcome outcome;
    for (std::size_t i = 0; i < request.names.size(); ++i) {
        if (control && control->Cancelled()) {
            outcome.cancelled = true;
            break;
        }
        const std::string& name = request.names[i];
        // A name whose deletion reports a problem stays out of `removed`, so it keeps its place in
        // the list and can be tried again.
        if (auto problem = DeleteSlipFile(request.appDir, name)) {
            outcome.clearing.problems.push_back(std::move(*problem));
        } else {
            outcome.clearing.removed.push_back(name);
        }
        // Counts names dealt with, failed ones included, so a run that is not cancelled ends at
        // the full total.
        if (progress) progress(i + 1, request.names.size());
    }
    return outcome;
}

void FinishClearing(Workspace& workspace, const SlipClearingOutcome& outcome, UserPort& port) {
    RemoveSlipNames(workspace.slips, outcome.clearing.removed);
    if (!outcome.clearing.removed.empty()) SaveSlipList(workspace, port);
    if (!outcome.cancelled) port.PlayCue("2");
    TellProblems(outcome.clearing.problems, port);
}

// Runs wholly on the calling thread and passes no control, so it cannot be cancelled once the
// question is answered.
void ClearUntickedSlipsCommand(Workspace& workspace, UserPort& port) {
    const auto request = PrepareClearing(workspace, port);
    if (!request) return;
    FinishClearing(workspace, ExecuteClearing(*request), port);
}

std::optional<SlipView> ShowCurrentSlip(const Workspace& workspace, UserPort& port) {
    const SlipEntry* current = workspace.slips.Current();
    if (!current) return std::nullopt;
    // The result can carry a view, a reason it is unreadable, or neither; with neither the user
    // hears nothing and the caller gets nullopt.
    SlipShown shown = ShowSlip(workspace.appDir, current->name);
    if (!shown.unreadable.empty()) TellProblems({shown.unreadable}, port);
    if (shown.view) port.PlayCue("ok");
    return std::move(shown.view);
}

}  // namespace hd
