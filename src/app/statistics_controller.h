// 执行统计 and the form list's detail view: each is prepared on the window's thread (refusals,
// the confirmation), made on the background job, and shown when it comes back. The rows come
// back whole and the grid takes them in one reset.
#pragma once

#include <QObject>
#include <array>
#include <chrono>

#include "workspace/workspace.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace hd::ui {
class BackgroundJob;
class StatisticsModel;
}  // namespace hd::ui

namespace hd::app {

class ViewPanels;

struct StatisticsViews {
    QListWidget* formList = nullptr;  // Listxm
    ui::StatisticsModel* model = nullptr;
    QProgressBar* progress = nullptr;     // jdt
    QLabel* elapsed = nullptr;            // status panel 1
    ViewPanels* panels = nullptr;         // status panels 2 and 3
    QLineEdit* omissionWindow = nullptr;  // Text3
};

// A progress bar at its end; one still waiting for its first figures stops moving.
void CompleteProgress(QProgressBar* progress);
// A progress bar back at its start, after a job that was stopped.
void ResetProgress(QProgressBar* progress);

class StatisticsController : public QObject {
    Q_OBJECT
  public:
    StatisticsController(Workspace& workspace, UserPort& port, ui::BackgroundJob& job,
                         StatisticsViews views, QObject* parent = nullptr);

    void RunStatistics();
    // The detail view of the form list's current item.
    void ShowFormDetail();

  private:
    // The bar moves without figures until the first come (a large form's items take a moment to
    // be counted before the first row is made).
    void StartProgress();
    void ShowProgress(std::size_t done, std::size_t total);
    void FinishRun(StatisticsOutcome outcome, std::chrono::system_clock::time_point start);
    void ShowDetail(DetailView view, const std::string& selected);
    void ReportFailure(const std::string& reason);
    void ReportCancelled();

    Workspace& workspace_;
    UserPort& port_;
    ui::BackgroundJob& job_;
    StatisticsViews views_;
};

}  // namespace hd::app
