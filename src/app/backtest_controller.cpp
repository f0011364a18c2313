#include "app/backtest_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <memory>

#include "app/statistics_controller.h"
#include "store/elapsed_text.h"
#include "ui/background_job.h"
#include "ui/backtest_view.h"
#include "ui/look.h"
#include "workspace/backtest.h"

namespace hd::app {

using ui::Q;
using Clock = std::chrono::system_clock;

BacktestController::BacktestController(Workspace& workspace, UserPort& port, ui::BackgroundJob& job,
                                       BacktestViews views, QObject* parent)
    : QObject(parent), workspace_(workspace), port_(port), job_(job), views_(views) {}

void BacktestController::ShowProgress(std::size_t done, std::size_t total) {
    if (done == 0 || total == 0) return;  // the forms are still being built: the bar moves
    views_.progress->setRange(0, static_cast<int>(total));
    views_.progress->setValue(static_cast<int>(std::min(done, total)));
}

void BacktestController::RunBacktest() {
    if (job_.Blocking()) return;
    const auto request = PrepareBacktest(workspace_, port_,
                                         views_.omissionWindow->text().toStdString(), std::nullopt);
    if (!request) return;
    const auto start = Clock::now();
    views_.progress->setRange(0, 0);
    job_.Start(
        [this, request = *request, start](const ui::BackgroundJob::Progress& progress,
                                          const JobControl& control) {
            auto outcome =
                std::make_shared<BacktestOutcome>(ExecuteBacktest(request, progress, &control));
            return [this, outcome, start] { Finish(std::move(*outcome), start); };
        },
        {[this](std::size_t done, std::size_t total) { ShowProgress(done, total); },
         [this](const std::string& reason) {
             CompleteProgress(views_.progress);
             TellJobFailure(port_, reason);
         },
         [this] {
             ResetProgress(views_.progress);
             views_.elapsed->setText(Q("■操作已取消"));
         }});
}

void BacktestController::Finish(BacktestOutcome outcome, Clock::time_point start) {
    CompleteProgress(views_.progress);
    const auto problems = outcome.Problems();
    const QString saved =
        outcome.saved ? Q("回测报告已保存：") + Q(workspace_.File(kBacktestReportFile).string())
                      : Q("回测报告未能保存：") + Q(outcome.saved.error);
    if (!view_) view_ = new ui::BacktestView(views_.window);
    view_->ShowReport(std::make_shared<const BacktestReport>(std::move(outcome.report)), saved);
    view_->show();
    view_->raise();
    views_.elapsed->setText(Q("■回测用时：") + Q(ElapsedText(start, Clock::now())));
    port_.PlayCue("success");
    TellProblems(problems, port_);
}

}  // namespace hd::app
