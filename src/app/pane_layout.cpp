#include "app/pane_layout.h"

#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <algorithm>

#include "ui/grid_view.h"
#include "ui/history_model.h"
#include "ui/look.h"
#include "ui/statistics_model.h"
#include "ui/status_panel.h"
#include "ui/window_layout.h"
#include "workspace/user_port.h"

namespace hd::app {

namespace {

using ui::TwipsToPixelsX;
using ui::TwipsToPixelsY;

// Design widths in twips: the history grid collapsed and widened, the panes beside it.
constexpr int kHistoryNarrowWidth = 3240;
constexpr int kHistoryWideWidth = 7800;
constexpr int kFormListWidth = 2265;
constexpr int kSlipPaneWidth = 5160;
constexpr int kSlipListHeight = 4350;
// The statistics grid would like its fixed columns in sight with a little of the legend.
constexpr int kStatsFixedColumns = 9830;
constexpr int kLegendMinimumWidth = 2000;
// Status panels 1 to 3.
constexpr std::array<int, 3> kPanelWidths = {5580, 5540, 9000};

// Width of a view's frame and vertical scroll bar around its columns.
int ChromeWidth(const QAbstractScrollArea* view) {
    return 2 * view->frameWidth() +
           view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
}

}  // namespace

int HistoryNarrowWidth(const QTableView& history) {
    // The period and number columns, whatever the font made of them.
    return std::max(TwipsToPixelsX(kHistoryNarrowWidth),
                    history.columnWidth(0) + history.columnWidth(1) + ChromeWidth(&history));
}

PaneLayout::PaneLayout(UserPort& port, PaneViews views, std::function<bool()> trayShown,
                       QObject* parent)
    : QObject(parent), port_(port), views_(views), trayShown_(std::move(trayShown)) {
    for (QWidget* watched : {views_.historySlot, views_.panelRow, views_.history->viewport(),
                             views_.statistics->viewport()}) {
        watched->installEventFilter(this);
    }
    connect(views_.panes, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = views_.panes->sizes();
        userFormListWidth_ = sizes[0];
        userSlipPaneWidth_ = sizes[2];
    });
    connect(views_.slipPanes, &QSplitter::splitterMoved, this,
            [this] { userSlipListHeight_ = views_.slipPanes->sizes()[0]; });
    LayoutStatusPanels();
}

void PaneLayout::SetActive(bool active) {
    active_ = active;
}

void PaneLayout::Apply() {
    if (!active_) return;
    QMainWindow* window = views_.window;
    if (window->isMinimized()) {
        // Out of sight only where the tray icon can bring it back.
        // Hidden once the minimizing has finished, or showMinimized() would show it again.
        if (trayShown_()) {
            QMetaObject::invokeMethod(
                window,
                [window] {
                    if (window->isMinimized()) window->hide();
                },
                Qt::QueuedConnection);
        }
        port_.PlayCue("1");
        return;
    }
    const int state = window->isMaximized() ? 2 : 0;
    if (lastWindowState_ == 2 && state == 0 && window->screen()) {
        const QSize screenSize = window->screen()->size();
        const LayoutRect r = RestoredFromMaximized(screenSize.width(), screenSize.height());
        lastWindowState_ = 0;
        window->setGeometry(r.left, r.top, r.width, r.height);
    }
    // The panes follow the window through the layouts; what they share is decided here.
    window->centralWidget()->layout()->activate();
    DistributePanes();
    PlaceHistoryView();
    LayoutStatusPanels();
    KeepFramesInSight();
    lastWindowState_ = state;
    if (!window->isEnabled()) views_.statistics->viewport()->repaint();
    views_.history->scrollToBottom();
    port_.PlayCue("3");
}

void PaneLayout::DistributePanes() {
    QSplitter* panes = views_.panes;
    QSplitter* slipPanes = views_.slipPanes;
    const int available = panes->width() - 2 * panes->handleWidth();
    const PaneWish list{userFormListWidth_ ? userFormListWidth_ : TwipsToPixelsX(kFormListWidth),
                        views_.formList->minimumWidth()};
    const PaneWish stats{TwipsToPixelsX(kStatsFixedColumns) + ChromeWidth(views_.statistics),
                         views_.statistics->minimumWidth()};
    const PaneWish slips{userSlipPaneWidth_ ? userSlipPaneWidth_ : TwipsToPixelsX(kSlipPaneWidth),
                         slipPanes->minimumWidth()};
    const PaneWidths widths = SplitPanes(available, list, stats, slips);
    panes->setSizes({widths.formList, widths.statistics, widths.slips});

    const int height = slipPanes->height() - slipPanes->handleWidth();
    const int upper = UpperPaneHeight(
        height,
        {userSlipListHeight_ ? userSlipListHeight_ : TwipsToPixelsY(kSlipListHeight),
         views_.slipList->minimumHeight()},
        views_.slipView->minimumHeight());
    slipPanes->setSizes({upper, height - upper});
}

int PaneLayout::HistoryWideWidth() const {
    // Every column, so that 13 to 15 are in sight too.
    int columns = 0;
    for (int c = 0; c < HistoryGrid::kColumns; ++c) columns += views_.history->columnWidth(c);
    return std::max(TwipsToPixelsX(kHistoryWideWidth), columns + ChromeWidth(views_.history));
}

void PaneLayout::PlaceHistoryView() {
    ui::GridView* history = views_.history;
    const QRect slot = views_.historySlot->geometry();
    int width = slot.width();
    if (historyWide_) {
        width = std::min(HistoryWideWidth(), views_.window->centralWidget()->width() - slot.x());
    }
    history->setGeometry(slot.x(), slot.y(), std::max(width, slot.width()), slot.height());
    // Widened in a window too narrow for all columns, a scroll bar reaches the rest.
    history->setHorizontalScrollBarPolicy(historyWide_ ? Qt::ScrollBarAsNeeded
                                                       : Qt::ScrollBarAlwaysOff);
    if (!historyWide_) history->horizontalScrollBar()->setValue(0);
    history->raise();
}

void PaneLayout::SetHistoryWide(bool wide) {
    if (historyWide_ == wide) return;
    historyWide_ = wide;
    PlaceHistoryView();
}

void PaneLayout::LayoutStatusPanels() {
    const auto& panels = views_.panels;
    const int available = views_.panelRow->width();
    const int gap = 2;
    const QString warning = panels[3]->text();
    const int lastMinimum = panels[3]->fontMetrics().horizontalAdvance(warning) + 12;
    const auto widths =
        StatusPanelWidths(available - 3 * gap,
                          {TwipsToPixelsX(kPanelWidths[0]), TwipsToPixelsX(kPanelWidths[1]),
                           TwipsToPixelsX(kPanelWidths[2])},
                          std::min(lastMinimum, std::max(0, available) / 3));
    int x = 0;
    for (int i = 0; i < 4; ++i) {
        panels[i]->setGeometry(x, 0, std::max(0, widths[i]), views_.panelRow->height());
        x += widths[i] + gap;
    }
}

void PaneLayout::FitLegendColumn() {
    ui::GridView* grid = views_.statistics;
    int others = 0;
    for (int c = 0; c < ui::StatisticsModel::LegendColumn; ++c) others += grid->columnWidth(c);
    grid->setColumnWidth(
        ui::StatisticsModel::LegendColumn,
        LegendColumnWidth(grid->viewport()->width(), others, TwipsToPixelsX(kLegendMinimumWidth)));
}

void PaneLayout::KeepFramesInSight() {
    // A frame that the window's new size left out of reach comes back far enough to be
    // dragged; one still within reach stays where the user put it.
    const QSize client = views_.window->centralWidget()->size();
    for (QWidget* frame : views_.frames) {
        if (!frame->isVisible()) continue;
        const QPoint at = frame->pos();
        const QPoint reachable(std::clamp(at.x(), 0, std::max(0, client.width() - 40)),
                               std::clamp(at.y(), 0, std::max(0, client.height() - 20)));
        if (reachable != at) frame->move(reachable);
    }
}

void PaneLayout::OnHistoryHover(const QPoint& at) {
    ui::GridView* history = views_.history;
    if (history->columnAt(at.x()) != ui::HistoryModel::PeriodColumn) return;
    const int row = history->rowAt(at.y());
    if (row < 0) return;
    // Rows count with the header as the classic grid did: the last 19 draws widen the grid.
    const int rowsWithHeader = history->model()->rowCount() + 1;
    SetHistoryWide(row + 1 > rowsWithHeader - 20);
}

bool PaneLayout::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == views_.historySlot && (type == QEvent::Resize || type == QEvent::Move)) {
        PlaceHistoryView();
    } else if (watched == views_.panelRow && type == QEvent::Resize) {
        LayoutStatusPanels();
    } else if (watched == views_.history->viewport() && type == QEvent::MouseMove) {
        OnHistoryHover(static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (watched == views_.statistics->viewport()) {
        if (type == QEvent::Resize) FitLegendColumn();
        if (type == QEvent::MouseMove) SetHistoryWide(false);
    }
    return false;
}

}  // namespace hd::app
