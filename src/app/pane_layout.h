// The window's resize layout: what the panes beside the history grid share of its width, the
// history grid widened over them while the mouse is on a recent period, the status panels, the
// legend column, and the frames kept within reach. A minimized window goes to the tray where
// there is one.
#pragma once

#include <QObject>
#include <array>
#include <functional>

class QMainWindow;
class QPoint;
class QSplitter;
class QTableView;

namespace hd {
class UserPort;
}

namespace hd::ui {
class GridView;
class StatusPanel;
}  // namespace hd::ui

namespace hd::app {

// The history grid's width with its period and number columns in sight.
int HistoryNarrowWidth(const QTableView& history);

struct PaneViews {
    QMainWindow* window = nullptr;
    QWidget* historySlot = nullptr;  // the history grid's place; wide, the grid overlaps
    ui::GridView* history = nullptr;
    QSplitter* panes = nullptr;      // form list | statistics grid | slips
    QSplitter* slipPanes = nullptr;  // slip list over slip view
    QWidget* formList = nullptr;
    ui::GridView* statistics = nullptr;
    QWidget* slipList = nullptr;
    QWidget* slipView = nullptr;
    QWidget* panelRow = nullptr;
    std::array<ui::StatusPanel*, 4> panels{};
    std::array<QWidget*, 3> frames{};  // the parameter, ball panel and chart frames
};

class PaneLayout : public QObject {
    Q_OBJECT
  public:
    // `trayShown` tells whether a minimized window can go to the tray.
    PaneLayout(UserPort& port, PaneViews views, std::function<bool()> trayShown,
               QObject* parent = nullptr);

    // From the start on every change of size runs the layout; from the shutdown on none does.
    void SetActive(bool active);
    // The layout for the window's present size and state.
    void Apply();
    void SetHistoryWide(bool wide);
    void KeepFramesInSight();
    // The window was maximized when last laid out (the tray icon brings it back so).
    bool WasMaximized() const { return lastWindowState_ == 2; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The panes' widths and heights for the present size (the user's own borders kept).
    void DistributePanes();
    void PlaceHistoryView();
    void LayoutStatusPanels();
    void FitLegendColumn();
    int HistoryWideWidth() const;
    void OnHistoryHover(const QPoint& at);

    UserPort& port_;
    PaneViews views_;
    std::function<bool()> trayShown_;
    bool active_ = false;
    int lastWindowState_ = 0;   // 0 normal or 2 maximized, after the last resize
    bool historyWide_ = false;  // widened by the hover over a recent period
    // Pane sizes the user chose by dragging a border; 0 until then.
    int userFormListWidth_ = 0;
    int userSlipPaneWidth_ = 0;
    int userSlipListHeight_ = 0;
};

}  // namespace hd::app
