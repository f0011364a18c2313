// 验证组合 in the window: every row of the statistics grid tested against the latest draw on
// the background job (the window waits, the progress bar moves, Cancel stops it), then column 0
// coloured by the result, cue "3" and the message.
#pragma once

#include <QObject>

#include "workspace/workspace.h"

class QProgressBar;

namespace hd::ui {
class BackgroundJob;
class StatisticsModel;
}  // namespace hd::ui

namespace hd::app {

class VerificationController : public QObject {
    Q_OBJECT
  public:
    VerificationController(Workspace& workspace, UserPort& port, ui::BackgroundJob& job,
                           ui::StatisticsModel& model, QProgressBar& progress,
                           QObject* parent = nullptr);

    void Verify();

  private:
    Workspace& workspace_;
    UserPort& port_;
    ui::BackgroundJob& job_;
    ui::StatisticsModel& model_;
    QProgressBar& progress_;
};

}  // namespace hd::app
