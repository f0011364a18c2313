#include "app/slip_tools_controller.h"

#include <QProgressBar>
#include <memory>

#include "app/slip_controller.h"
#include "app/statistics_controller.h"
#include "ui/background_job.h"
#include "workspace/slip_tools.h"

namespace hd::app {

SlipToolsController::SlipToolsController(Workspace& workspace, UserPort& port,
                                         ui::BackgroundJob& job, SlipController& slips,
                                         QProgressBar* progress, QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      port_(port),
      job_(job),
      slips_(slips),
      progress_(progress) {}

void SlipToolsController::ShowProgress(std::size_t done, std::size_t total) {
    if (total == 0) return;
    progress_->setRange(0, static_cast<int>(total));
    progress_->setValue(static_cast<int>(std::min(done, total)));
}

void SlipToolsController::ReportFailure(const std::string& reason) {
    CompleteProgress(progress_);
    TellJobFailure(port_, reason);
}

void SlipToolsController::MergeTickedSlips() {
    if (job_.Blocking()) return;
    const auto request = PrepareMerge(workspace_, port_);
    if (!request) return;
    ShowProgress(0, 3);

    job_.Start(
        [this, request = *request](const ui::BackgroundJob::Progress& progress,
                                   const JobControl& control) {
            auto outcome =
                std::make_shared<MergeOutcome>(ExecuteMerge(request, progress, &control));
            return [this, request, outcome] {
                CompleteProgress(progress_);
                FinishMerge(workspace_, *outcome, port_);
                slips_.ShowList();
                // The new slip is the current item: the view shows it.
                if (outcome->made) {
                    if (const auto shown = ShowSlip(request.appDir, outcome->made->name).view)
                        slips_.Show(*shown);
                }
            };
        },
        {[this](std::size_t done, std::size_t total) { ShowProgress(done, total); },
         [this](const std::string& reason) { ReportFailure(reason); },
         [this] { CompleteProgress(progress_); }});
}

void SlipToolsController::CheckShownSlipForPrizes() {
    if (job_.Blocking()) return;
    const auto checked = CheckShownSlip(workspace_, slips_.ShownText(), port_);
    if (!checked) return;
    slips_.Show(checked->check.view);
    ReportPrizes(workspace_, *checked, port_);
}

}  // namespace hd::app
