// 投单优选 and 投单兑奖 in the window. The merge reads and writes on the background job with the
// progress bar in three steps; the prize check is quick and runs at once. Both leave the list
// and the view to the slip controller.
#pragma once

#include <QObject>

#include "workspace/workspace.h"

class QProgressBar;

namespace hd::ui {
class BackgroundJob;
}

namespace hd::app {

class SlipController;

class SlipToolsController : public QObject {
    Q_OBJECT
  public:
    SlipToolsController(Workspace& workspace, UserPort& port, ui::BackgroundJob& job,
                        SlipController& slips, QProgressBar* progress, QObject* parent = nullptr);

    // 投单优选: the ticked slips merged with the range the user types.
    void MergeTickedSlips();
    // 投单兑奖: the slip the view shows checked against its period's draw.
    void CheckShownSlipForPrizes();

  private:
    void ShowProgress(std::size_t done, std::size_t total);
    void ReportFailure(const std::string& reason);

    Workspace& workspace_;
    UserPort& port_;
    ui::BackgroundJob& job_;
    SlipController& slips_;
    QProgressBar* progress_;
};

}  // namespace hd::app
