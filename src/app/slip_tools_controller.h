// 投单优选 and 投单兑奖 in the window. The merge reads and writes on the background job with the
// progress bar in three steps; the prize check is quick and runs at once. Both leave the list
// and the view to the slip controller.
#pragma once

#include <QObject>

#include "workspace/workspace.h"

namespace hd::app {

class CommandRoute;
class JobPresenter;
class SlipController;

class SlipToolsController : public QObject {
    Q_OBJECT
  public:
    SlipToolsController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                        SlipController& slips, QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    // 投单优选: the ticked slips merged with the range the user types.
    void MergeTickedSlips();
    // 投单兑奖: the slip the view shows checked against its period's draw.
    void CheckShownSlipForPrizes();

  private:
    Workspace& workspace_;
    UserPort& port_;
    JobPresenter& jobs_;
    SlipController& slips_;
};

}  // namespace hd::app
