// 回测推荐 in the window: K asked for (the stored setting proposed), the replay made on the
// background job with the progress bar and Cancel like a statistics run, then the report shown
// in its own window and saved beside the summary file.
#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>

#include "workspace/backtest.h"
#include "workspace/workspace.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace hd::ui {
class BacktestView;
}  // namespace hd::ui

namespace hd::app {

class CommandRoute;
class JobPresenter;

struct BacktestViews {
    QWidget* window = nullptr;            // the report's window belongs to it
    QLabel* elapsed = nullptr;            // status panel 1
    QLineEdit* omissionWindow = nullptr;  // Text3
};

class BacktestController : public QObject {
    Q_OBJECT
  public:
    BacktestController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                       BacktestViews views, QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    void RunBacktest();

  private:
    void Finish(BacktestOutcome outcome, std::chrono::system_clock::time_point start);

    Workspace& workspace_;
    UserPort& port_;
    JobPresenter& jobs_;
    BacktestViews views_;
    QPointer<ui::BacktestView> view_;
};

}  // namespace hd::app
