// The mouse and the keys on the window's grids and lists. A click, a key or the right button
// that gives a command becomes the command and the place it was given, and goes to the route;
// the right button where no command is bound brings up the right-click menu. The wheel pages
// the statistics grid.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "app/commands.h"

class QKeyEvent;
class QListWidget;
class QMenu;
class QPoint;
class QTextEdit;

namespace hd::ui {
class FormList;
class GridView;
}  // namespace hd::ui

namespace hd::app {

class CommandRoute;

// The command of a left click (or Enter) on a column of the statistics grid; none for a column
// that gives no command.
std::optional<Command> StatisticsClickCommand(int column);
// The command of the right button (or the menu key) on a column of the history grid.
Command HistoryRightClickCommand(int column);

struct GridInputViews {
    ui::GridView* history = nullptr;     // CPhistory
    ui::GridView* statistics = nullptr;  // CPtjsj
    ui::FormList* forms = nullptr;       // Listxm
    QListWidget* slips = nullptr;        // Listtzd
    QTextEdit* slipView = nullptr;       // tzh
    QMenu* rightMenu = nullptr;          // rightcd
};

class GridInput : public QObject {
    Q_OBJECT
  public:
    // Watches the views; the route takes what they give.
    GridInput(CommandRoute& route, GridInputViews views, QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool OnKeyboardMenu(QObject* watched);
    bool OnHistoryMouse(QEvent* event);
    bool OnStatisticsMouse(QEvent* event);
    bool OnStatisticsKey(QKeyEvent* key);
    bool OnSlipListKey(QKeyEvent* key);
    bool OnStatisticsWheel(QEvent* event);
    bool OnRelease(QObject* watched, QEvent* event);
    // Runs the command once the view under the mouse has taken the event itself.
    void RunAfterView(Command command, std::function<int()> row = {});
    void PopUpMenu(const QPoint& at);

    CommandRoute& route_;
    GridInputViews views_;
};

}  // namespace hd::app
