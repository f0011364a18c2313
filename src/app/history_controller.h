// The draw history in the window: loading it into the history grid, manual entry of the next
// draw and the random regrouping, each on the workspace's command of the same name.
#pragma once

#include <QObject>
#include <functional>

#include "workspace/workspace.h"

class QTableView;

namespace hd::ui {
class HistoryModel;
}

namespace hd::app {

class CommandRoute;

class HistoryController : public QObject {
    Q_OBJECT
  public:
    // `changed` runs after the number of draws changed (the window's caption shows it).
    HistoryController(Workspace& workspace, UserPort& port, ui::HistoryModel& model,
                      QTableView& view, std::function<void()> changed, QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    // Reads the store into the grid; a store that cannot be read, or parts of it the loader
    // skipped, are said.
    void Load();
    void EnterDrawByHand();
    void Regroup();

  private:
    Workspace& workspace_;
    UserPort& port_;
    ui::HistoryModel& model_;
    QTableView& view_;
    std::function<void()> changed_;
};

}  // namespace hd::app
