// 执行统计 and the form list's detail view: each is prepared on the window's thread (refusals,
// the confirmation), made on the background job, and shown when it comes back. The rows come
// back whole and the grid takes them in one reset.
#pragma once

#include <QObject>
#include <array>
#include <chrono>

#include "ui/background_job.h"
#include "workspace/workspace.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace hd::ui {
class StatisticsModel;
}  // namespace hd::ui

namespace hd::app {

class CommandRoute;
class JobPresenter;
class ViewPanels;

struct StatisticsViews {
    QListWidget* formList = nullptr;  // Listxm
    ui::StatisticsModel* model = nullptr;
    QLabel* elapsed = nullptr;            // status panel 1
    ViewPanels* panels = nullptr;         // status panels 2 and 3
    QLineEdit* omissionWindow = nullptr;  // Text3
};

class StatisticsController : public QObject {
    Q_OBJECT
  public:
    StatisticsController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                         StatisticsViews views, QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    void RunStatistics();
    // The detail view of the form list's current item.
    void ShowFormDetail();

  private:
    // A run or a detail view on the job; the bar moves without figures until the first come (a
    // large form's items take a moment to be counted before the first row is made).
    // Status panel 1 says `underWay` meanwhile.
    void StartJob(ui::BackgroundJob::Work work, std::string underWay);
    void FinishRun(StatisticsOutcome outcome, std::chrono::system_clock::time_point start);
    void ShowDetail(DetailView view, const std::string& selected,
                    std::chrono::system_clock::time_point start);

    Workspace& workspace_;
    UserPort& port_;
    JobPresenter& jobs_;
    StatisticsViews views_;
};

}  // namespace hd::app
