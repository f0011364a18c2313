// 验证组合 in the window: every row of the statistics grid tested against the latest draw on
// the background job (the window waits, the progress bar moves, Cancel stops it), then column 0
// coloured by the result, cue "3" and the message.
#pragma once

#include <QObject>

#include "workspace/workspace.h"

namespace hd::ui {
class StatisticsModel;
}  // namespace hd::ui

namespace hd::app {

class CommandRoute;
class JobPresenter;

class VerificationController : public QObject {
    Q_OBJECT
  public:
    VerificationController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                           ui::StatisticsModel& model, QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    void Verify();

  private:
    Workspace& workspace_;
    UserPort& port_;
    JobPresenter& jobs_;
    ui::StatisticsModel& model_;
};

}  // namespace hd::app
