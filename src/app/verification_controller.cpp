/*
 * Verifies the rows the statistics grid holds against a prepared request. The work computes a
 * vector of hits on the background job without changing the model; the finish then puts the hits
 * into the model, shows the time taken and hands the same hits to the closing report.
 */
#include "app/verification_controller.h"

#include <memory>

#include "app/command_route.h"
#include "app/job_presenter.h"
#include "store/elapsed_text.h"
#include "ui/statistics_model.h"
#include "workspace/verify_command.h"

namespace hd::app {

VerificationController::VerificationController(Workspace& workspace, UserPort& port,
                                               JobPresenter& jobs, ui::StatisticsModel& model,
                                               QObject* parent)
    : QObject(parent), workspace_(workspace), port_(port), jobs_(jobs), model_(model) {}

void VerificationController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::Verify, [this] { Verify(); });
}

void VerificationController::Verify() {
    if (jobs_.Blocking()) return;
    const auto request = PrepareVerification(workspace_, port_);
    if (!request) return;
    // The worker reads the grid's rows in place: the window, and with it every command that
    // could change them, waits until the job is over.
    const std::vector<StatisticsRow>* rows = &model_.Rows();
    // Taken after the preparation, so time spent there is not counted.
    const auto start = WallClock::now();
    // The request is copied into the work, but the rows go in as a bare pointer to the model's own
    // vector. Replacing that vector before the work ends would leave the pointer reading changed
    // or freed rows.
    jobs_.Start({.work = [this, request = *request, rows, start](
                             const ui::BackgroundJob::Progress& progress,
                             const JobControl& control) -> ui::BackgroundJob::Finish {
                     auto hits = std::make_shared<std::vector<std::uint8_t>>(
                         ExecuteVerification(request, *rows, progress, &control));
                     return [this, request, hits, start] {
                         // The model is marked first, so the grid already holds the hits when
                         // FinishVerification reports them.
                         model_.SetVerified(*hits);
                         jobs_.ShowOutcome("■验证用时：" + ElapsedText(start, WallClock::now()));
                         FinishVerification(request, *hits, port_);
                     };
                 },
                 .figures = JobPresenter::Figures::Counting,
                 .afterStop = JobPresenter::AfterStop::Reset,
                 .underWay = "■正在验证组合…"});
}

}  // namespace hd::app
