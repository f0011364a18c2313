#include "app/verification_controller.h"

#include <QProgressBar>
#include <memory>

#include "app/statistics_controller.h"
#include "ui/background_job.h"
#include "ui/statistics_model.h"
#include "workspace/verify_command.h"

namespace hd::app {

VerificationController::VerificationController(Workspace& workspace, UserPort& port,
                                               ui::BackgroundJob& job, ui::StatisticsModel& model,
                                               QProgressBar& progress, QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      port_(port),
      job_(job),
      model_(model),
      progress_(progress) {}

void VerificationController::Verify() {
    if (job_.Blocking()) return;
    const auto request = PrepareVerification(workspace_, port_);
    if (!request) return;
    progress_.setRange(0, 0);
    // The worker reads the grid's rows in place: the window, and with it every command that
    // could change them, waits until the job is over.
    const std::vector<StatisticsRow>* rows = &model_.Rows();
    job_.Start(
        [this, request = *request, rows](const ui::BackgroundJob::Progress& progress,
                                         const JobControl& control) {
            auto hits = std::make_shared<std::vector<std::uint8_t>>(
                ExecuteVerification(request, *rows, progress, &control));
            return [this, request, hits] {
                model_.SetVerified(*hits);
                CompleteProgress(&progress_);
                FinishVerification(request, *hits, port_);
            };
        },
        {[this](std::size_t done, std::size_t total) {
             progress_.setRange(0, static_cast<int>(total));
             progress_.setValue(static_cast<int>(done));
         },
         [this](const std::string& reason) {
             CompleteProgress(&progress_);
             TellJobFailure(port_, reason);
         },
         [this] { ResetProgress(&progress_); }});
}

}  // namespace hd::app
