// The ball panel in the window: a click on a ball, "全", "反", "加" and the sort button. The
// panel's value is the core's; this applies the user's clicks to it and has the widget draw it
// again. "加" puts its custom row at the top of the statistics grid.
#pragma once

#include <QObject>

#include "workspace/workspace.h"

class QTableView;

namespace hd::ui {
class BallPanel;
class StatisticsModel;
}  // namespace hd::ui

namespace hd::app {

class CommandRoute;
class ViewPanels;

struct BallPanelViews {
    ui::BallPanel* panel = nullptr;
    ui::StatisticsModel* model = nullptr;  // the statistics grid CPtjsj
    QTableView* grid = nullptr;
    ViewPanels* panels = nullptr;  // status panels 2 and 3
};

class BallPanelController : public QObject {
    Q_OBJECT
  public:
    BallPanelController(Workspace& workspace, UserPort& port, BallPanelViews views,
                        QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    void OnNumberClicked(int position);
    void PickAll();       // 全
    void Invert();        // 反
    void AddCustomRow();  // 加
    void SwitchOrder();   // 按温度排序 / 按球值排序

  private:
    Workspace& workspace_;
    UserPort& port_;
    BallPanelViews views_;
};

}  // namespace hd::app
