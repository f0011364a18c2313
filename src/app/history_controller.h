// The draw history in the window: loading it into the history grid, manual entry of the next
// draw, the random regrouping, the number distribution page online, and the window's caption and
// the empty grid's hint, which follow the number of draws.
#pragma once

#include <QObject>
#include <string>

#include "workspace/workspace.h"

class QTableView;
class QWidget;

namespace hd::ui {
class CentredNote;
class HistoryModel;
}  // namespace hd::ui

namespace hd::app {

class CommandRoute;

struct HistoryViews {
    ui::HistoryModel* model = nullptr;
    QTableView* grid = nullptr;            // CPhistory
    QWidget* window = nullptr;             // its caption counts the draws
    ui::CentredNote* emptyHint = nullptr;  // on the statistics grid while there are no draws
};

class HistoryController : public QObject {
    Q_OBJECT
  public:
    HistoryController(Workspace& workspace, UserPort& port, HistoryViews views,
                      QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    // Reads the store into the grid; a store that cannot be read, or parts of it the loader
    // skipped, are said.
    void Load();
    void EnterDrawByHand();
    void Regroup();
    // The number distribution page of the site set as `host` (empty: not set).
    void SetChartHost(std::string host) { chartHost_ = std::move(host); }
    void OpenOutsideChart();
    // Draws that joined the history: they stand out in yellow at the grid's end.
    void ShowAdded(std::size_t added);
    // The store as another program left it, read again.
    void ShowReloaded();
    // The caption and the hint for the present number of draws.
    void ShowCount();

  private:
    Workspace& workspace_;
    UserPort& port_;
    HistoryViews views_;
    std::string chartHost_;
};

}  // namespace hd::app
