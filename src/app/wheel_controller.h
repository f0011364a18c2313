// 旋转矩阵 in the window: the dialog, the wheel made on the background job with the dialog's
// progress bar and Cancel button, then the slip in the list and the view, and what was found
// in the dialog.
#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <string>

#include "tickets/own_pick.h"
#include "ui/wheel_dialog.h"
#include "workspace/workspace.h"

namespace hd::app {

class CommandRoute;
class JobPresenter;
class SlipController;

class WheelController : public QObject {
    Q_OBJECT
  public:
    // `panelPick` gives the ball panel's selected numbers.
    WheelController(Workspace& workspace, UserPort& port, JobPresenter& jobs, SlipController& slips,
                    std::function<OwnPick()> panelPick, QWidget* window);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    // Shows the dialog with the ball panel's selected numbers.
    void Open();
    ui::WheelDialog* Dialog() const { return dialog_; }

  private:
    void Make();
    void Ended(const QString& result);
    // Status panel 1 after a wheel: how long it took, or that none was made.
    void ShowOutcome(bool made);

    Workspace& workspace_;
    UserPort& port_;
    JobPresenter& jobs_;
    SlipController& slips_;
    std::function<OwnPick()> panelPick_;
    QWidget* window_;
    QPointer<ui::WheelDialog> dialog_;
    std::chrono::system_clock::time_point started_;  // of the wheel being made
};

}  // namespace hd::app
