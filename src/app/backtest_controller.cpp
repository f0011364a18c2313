/*
 * Takes a backtest from its command to the shown report. RunBacktest has the request prepared and
 * gives the job presenter the work; the work returns a closure that passes the outcome to Finish,
 * which fills the report window and the status text. While the presenter reports that it is
 * blocking, or when no request comes back, nothing starts.
 */
#include "app/backtest_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "app/command_route.h"
#include "app/job_presenter.h"
#include "store/elapsed_text.h"
#include "ui/backtest_view.h"
#include "ui/look.h"
#include "workspace/backtest.h"

namespace hd::app {

using ui::Q;
using Clock = std::chrono::system_clock;

BacktestController::BacktestController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                                       BacktestViews views, QObject* parent)
    : QObject(parent), workspace_(workspace), port_(port), jobs_(jobs), views_(views) {}

void BacktestController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::RunBacktest, [this] { RunBacktest(); });
}

void BacktestController::RunBacktest() {
    if (jobs_.Blocking()) return;
    const auto request = PrepareBacktest(workspace_, port_,
                                         views_.omissionWindow->text().toStdString(), std::nullopt);
    if (!request) return;
    // Taken after the request is prepared, so the time spent on that is not part of the figure
    // shown at the end.
    const auto start = Clock::now();
    // The bar moves without figures while the forms are being built.
    jobs_.Start({.work = [this, request = *request, start](
                             const ui::BackgroundJob::Progress& progress,
                             const JobControl& control) -> ui::BackgroundJob::Finish {
                     // The closure below is not mutable, so an outcome captured by value would be
                     // const there; through the shared pointer it can still be moved on.
                     auto outcome = std::make_shared<BacktestOutcome>(
                         ExecuteBacktest(request, progress, &control));
                     return [this, outcome, start] { Finish(std::move(*outcome), start); };
                 },
                 .figures = JobPresenter::Figures::Counting,
                 .afterStop = JobPresenter::AfterStop::Reset,
                 .underWay = "■正在回测…"});
}

void BacktestController::Finish(BacktestOutcome outcome, Clock::time_point start) {
    // Read while the outcome is whole, since its report is moved out below.
    const auto problems = outcome.Problems();
    const QString saved =
        outcome.saved ? Q("回测报告已保存：") + Q(workspace_.File(kBacktestReportFile).string())
                      : Q("回测报告未能保存：") + Q(outcome.saved.error);
    // A QPointer turns null when its window is destroyed, so a new one is made then; otherwise the
    // existing window takes the new report.
    if (!view_) view_ = new ui::BacktestView(views_.window);
    view_->ShowReport(std::make_shared<const BacktestReport>(std::move(outcome.report)), saved);
    view_->show();
    view_->raise();
    views_.elapsed->setText(Q("■回测用时：") + Q(ElapsedText(start, Clock::now())));
    port_.PlayCue("success");
    TellProblems(problems, port_);
}

}  // namespace hd::app
