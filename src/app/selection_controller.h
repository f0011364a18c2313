// Choosing conditions on the statistics grid: ticks by click, by range and in bulk, removing the
// unticked rows, the header sort, and the clicks that lead from a row to its form in the list or
// into the ball panel.
#pragma once

#include <QObject>

#include "app/commands.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QTableView;

namespace hd {
class UserPort;
}

namespace hd::ui {
class BallPanel;
class StatisticsModel;
}  // namespace hd::ui

namespace hd::app {

class CommandRoute;
struct CommandTarget;
class ViewPanels;

struct SelectionViews {
    ui::StatisticsModel* model = nullptr;
    QTableView* grid = nullptr;       // CPtjsj
    QListWidget* formList = nullptr;  // Listxm
    ui::BallPanel* ballPanel = nullptr;
    QCheckBox* showBallPanel = nullptr;  // Check1
    QLabel* cutoff = nullptr;            // status panel 2
    ViewPanels* panels = nullptr;        // status panels 2 and 3
};

class SelectionController : public QObject {
    Q_OBJECT
  public:
    SelectionController(UserPort& port, SelectionViews views, QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

  private:
    // 全选, 反选 and 清除未选 of the grid's rows.
    void SelectRows(Command command);
    void Press(const CommandTarget& target);
    void SortByColumn(int column);
    void ShowFormOfRow(int row);
    void LoadRowIntoBallPanel(int row);

    UserPort& port_;
    SelectionViews views_;
};

}  // namespace hd::app
