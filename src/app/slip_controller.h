// The slips in the window: 根据选定条件制作完全投单 (made on the background job, like a
// statistics run), the slip list Listtzd with its check boxes and bulk commands, and the slip
// view tzh. The workspace's SlipList is the list's truth; the widget shows it and hands the
// user's ticks and clicks back.
#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "stats/statistics_row.h"
#include "tickets/own_pick.h"
#include "workspace/workspace.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextEdit;

namespace hd::app {

class CommandRoute;
class JobPresenter;

struct SlipViews {
    QListWidget* list = nullptr;  // Listtzd
    QTextEdit* view = nullptr;    // tzh
    QLabel* elapsed = nullptr;    // status panel 1
};

struct SlipSources {
    // The statistics grid's rows, ticks included.
    std::function<const std::vector<StatisticsRow>&()> rows;
    // The ball panel's pick while the panel is shown, nullopt while it is hidden.
    std::function<std::optional<OwnPick>()> ownPick;
};

class SlipController : public QObject {
    Q_OBJECT
  public:
    SlipController(Workspace& workspace, UserPort& port, JobPresenter& jobs, SlipViews views,
                   SlipSources sources, QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    // 根据选定条件制作完全投单 / 生成投单.
    void MakeSlips();
    // 全选, 反选 and 清除未选 of the slip list; the view shows its hint afterwards.
    void TickAll();
    void InvertTicks();
    void ClearUnticked();

    // The list widget made afresh from the workspace's list (after a command changed it).
    void ShowList();
    // The current slip in the view, coloured, with cue "ok"; the hint when there is none.
    void ShowCurrent();
    void ShowHint();
    // The current slip's view made elsewhere (a merged slip, a checked one), without a cue.
    void Show(const SlipView& slip);
    // What the view shows now.
    std::string ShownText() const;
    // A left click on the list made `row` current.
    void OnListClicked(int row);

  private:
    void OnItemChanged(QListWidgetItem* item);
    // The highlighted item moved (keys, a click, the list made afresh): it becomes the current
    // one, and a view of another slip gives way to the hint.
    void OnCurrentRowChanged(int row);
    void FollowCurrent();

    Workspace& workspace_;
    UserPort& port_;
    JobPresenter& jobs_;
    SlipViews views_;
    SlipSources sources_;
    bool showingList_ = false;  // the widget is being filled: its changes are not the user's
    std::optional<std::string> shownName_;  // the slip the view shows; none: the hint
};

}  // namespace hd::app
