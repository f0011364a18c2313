// The saved view: the statistics grid's rows, the texts of status panels 2 and 3 and the slip
// list, kept in the view-state file. It is read at start (a large one on the worker after the
// window shows, while the window is used) and written at shutdown.
#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "store/view_state.h"
#include "workspace/workspace.h"

class QLabel;

namespace hd::ui {
class StatisticsModel;
}

namespace hd::app {

class JobPresenter;
class SlipController;
class ViewPanels;

struct ViewStateViews {
    ui::StatisticsModel* model = nullptr;
    ViewPanels* panels = nullptr;  // status panels 2 and 3
    QLabel* cutoff = nullptr;      // status panel 2
    QLabel* form = nullptr;        // status panel 3
};

class ViewStateController : public QObject {
    Q_OBJECT
  public:
    ViewStateController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                        SlipController& slips, ViewStateViews views, QObject* parent = nullptr);

    // Reads the saved view into the grid, the panels and the slip list.
    void Load();
    // The rows of a large saved view are still being read.
    bool Loading() const { return loading_; }
    // The grid still waits for the saved rows: the file is left as it is at shutdown.
    bool Unread() const { return loading_ && !replaced_; }
    // Writes the view-state file from what the window shows.
    WriteResult Save();

  private:
    void Show(const ViewState& view);
    void ShowSlipNames(const std::vector<std::string>& names);
    // The head now, the rows on the worker.
    void LoadInBackground(const ViewState& head);
    ViewState CollectHead() const;

    Workspace& workspace_;
    UserPort& port_;
    JobPresenter& jobs_;
    SlipController& slips_;
    ViewStateViews views_;
    bool loading_ = false;
    bool replaced_ = false;  // the grid got other rows while the saved ones were read
};

}  // namespace hd::app
