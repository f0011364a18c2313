/*
 * Runs two slip commands for the window. The merge is prepared on the window's thread, executed as
 * work on the background job, and completed by the finish that the work returns; the prize check
 * goes straight through in one call. Both turn back while a job is blocking, and both stop when
 * their preparing step yields nothing.
 */
#include "app/slip_tools_controller.h"

#include <memory>

#include "app/command_route.h"
#include "app/job_presenter.h"
#include "app/slip_controller.h"
#include "workspace/slip_tools.h"

namespace hd::app {

SlipToolsController::SlipToolsController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                                         SlipController& slips, QObject* parent)
    : QObject(parent), workspace_(workspace), port_(port), jobs_(jobs), slips_(slips) {}

void SlipToolsController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::OptimiseSlips, [this] { MergeTickedSlips(); });
    route.Register(Command::PrizeCheck, [this] { CheckShownSlipForPrizes(); });
}

void SlipToolsController::MergeTickedSlips() {
    if (jobs_.Blocking()) return;
    // An empty result ends the command before any job exists, so nothing on the progress bar has
    // to be undone.
    const auto request = PrepareMerge(workspace_, port_);
    if (!request) return;

    // Read, merged, written: three steps on the bar.
    jobs_.Start({.work = [this, request = *request](
                             const ui::BackgroundJob::Progress& progress,
                             const JobControl& control) -> ui::BackgroundJob::Finish {
                     // Work and finish run at different times, so the outcome lives behind a
                     // shared pointer: the finish holds its own reference and the result outlasts
                     // the work's local variables.
                     auto outcome =
                         std::make_shared<MergeOutcome>(ExecuteMerge(request, progress, &control));
                     return [this, request, outcome] {
                         FinishMerge(workspace_, *outcome, port_);
                         // The list is shown again even when no slip was made; only showing a slip
                         // depends on the outcome.
                         slips_.ShowList();
                         // The new slip is the current item: the view shows it.
                         if (outcome->made) {
                             if (const auto shown =
                                     ShowSlip(request.appDir, outcome->made->name).view)
                                 slips_.Show(*shown);
                         }
                     };
                 },
                 .figures = JobPresenter::Figures::Steps,
                 .steps = 3,
                 .afterStop = JobPresenter::AfterStop::Complete});
}

void SlipToolsController::CheckShownSlipForPrizes() {
    if (jobs_.Blocking()) return;
    const auto checked = CheckShownSlip(workspace_, slips_.ShownText(), port_);
    if (!checked) return;
    // The view gets the checked text before the prizes are reported.
    slips_.Show(checked->check.view);
    ReportPrizes(workspace_, *checked, port_);
}

}  // namespace hd::app
