/*
 * Keeps one dialog for the wheel's inputs and runs the making as a background job. Make() reads
 * the dialog before the job starts, the work calls ExecuteWheel() without touching a widget, and
 * the function it returns brings the outcome to the workspace, the slip list and the dialog. A job
 * that finishes, fails or is stopped comes to Ended(), which makes the dialog usable again.
 */
#include "app/wheel_controller.h"

#include <memory>

#include "app/command_route.h"
#include "app/job_presenter.h"
#include "app/slip_controller.h"
#include "store/elapsed_text.h"
#include "ui/wheel_dialog.h"
#include "workspace/wheel_command.h"

namespace hd::app {

WheelController::WheelController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                                 SlipController& slips, std::function<OwnPick()> panelPick,
                                 QWidget* window)
    : QObject(window),
      workspace_(workspace),
      port_(port),
      jobs_(jobs),
      slips_(slips),
      panelPick_(std::move(panelPick)),
      window_(window) {}

void WheelController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::MakeWheel, [this] { Open(); });
}

void WheelController::Open() {
    if (jobs_.Blocking()) return;
    // dialog_ is a QPointer and turns null if the dialog is destroyed, so the next opening builds
    // and connects a new one.
    if (!dialog_) {
        dialog_ = new ui::WheelDialog(window_);
        connect(dialog_, &ui::WheelDialog::makeRequested, this, &WheelController::Make);
        connect(dialog_, &ui::WheelDialog::panelNumbersRequested, this, [this] {
            dialog_->SetNumbers(QString::fromStdString(WheelNumbersOfPick(panelPick_())));
        });
        connect(dialog_, &ui::WheelDialog::cancelRequested, this, [this] { jobs_.Cancel(); });
        // Only a newly built dialog is filled here. Opened again, it keeps its numbers until the
        // user asks for the panel's.
        dialog_->SetNumbers(QString::fromStdString(WheelNumbersOfPick(panelPick_())));
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void WheelController::Make() {
    // Checked again because the dialog stays open between Open() and this request, and another job
    // may have begun meanwhile.
    if (jobs_.Blocking() || !dialog_) return;
    const WheelAsk ask{dialog_->Numbers().toStdString(), dialog_->Hit(), dialog_->Keep(),
                       std::nullopt, 1};
    const auto request = PrepareWheel(workspace_, port_, ask);
    // Leaving before SetRunning(true) keeps the dialog ready for another try with changed inputs.
    if (!request) return;
    dialog_->SetRunning(true);
    started_ = WallClock::now();

    // The dialog shows the progress and the outcome; the window's bar is left alone.
    jobs_.Start({.work = [this, request = *request](
                             const ui::BackgroundJob::Progress& progress,
                             const JobControl& control) -> ui::BackgroundJob::Finish {
                     // The outcome is shared because the returned function uses it after this call
                     // has ended. The request is captured by value for the same reason: Make() has
                     // returned by then.
                     auto outcome =
                         std::make_shared<WheelOutcome>(ExecuteWheel(request, progress, &control));
                     return [this, request, outcome] {
                         // The elapsed time is taken first, so what FinishWheel() and the showing
                         // of the slip need is not counted.
                         ShowOutcome(outcome->made.has_value());
                         FinishWheel(workspace_, *outcome, port_);
                         slips_.ShowList();
                         if (outcome->made) {
                             // The new slip is the current item: the view shows it.
                             if (const auto shown =
                                     ShowSlip(request.appDir, outcome->made->name).view)
                                 slips_.Show(*shown);
                             // The summary appears even when ShowSlip() gave no view, since the
                             // wheel itself was made.
                             Ended(QString::fromStdString(WheelSummary(request, *outcome)));
                         } else {
                             Ended(QString::fromStdString(outcome->failure));
                         }
                     };
                 },
                 .figures = JobPresenter::Figures::Elsewhere,
                 .afterStop = JobPresenter::AfterStop::Nothing,
                 .underWay = "■正在制作旋转矩阵…",
                 .progress =
                     [this](std::size_t done, std::size_t total) {
                         // The job can outlive the dialog, so the pointer is tested at each
                         // report.
                         if (dialog_) dialog_->ShowProgress(done, total);
                     },
                 .failed = [this] { Ended(QStringLiteral("旋转矩阵未能完成。")); },
                 .stopped = [this] { Ended(QStringLiteral("■操作已取消")); }});
}

void WheelController::ShowOutcome(bool made) {
    jobs_.ShowOutcome(made ? "■旋转矩阵用时：" + ElapsedText(started_, WallClock::now())
                           : std::string(kFailedText));
}

void WheelController::Ended(const QString& result) {
    // With the dialog gone there is nothing to unlock and nowhere to show the result.
    if (!dialog_) return;
    dialog_->SetRunning(false);
    dialog_->ShowResult(result);
}

}  // namespace hd::app
