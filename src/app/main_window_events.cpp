// The window's behaviour while it runs: the resize layout, minimizing to the tray, the mouse and
// the keyboard on the grids and lists, manual entry, wheel paging and the parameter box.
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QWheelEvent>

#include "app/history_controller.h"
#include "app/main_window.h"
#include "app/prompts.h"
#include "app/slip_controller.h"
#include "app/statistics_controller.h"
#include "forms/random_orderings.h"
#include "store/data_folder_lock.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "ui/drag_frame.h"
#include "ui/form_list.h"
#include "ui/grid_view.h"
#include "ui/history_model.h"
#include "ui/look.h"
#include "ui/statistics_model.h"
#include "ui/status_panel.h"
#include "ui/window_layout.h"

namespace hd::app {

using ui::Q;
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

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ApplyLayout();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) ApplyLayout();
}

void MainWindow::ApplyLayout() {
    if (!started_) return;
    if (isMinimized()) {
        // Out of sight only where the tray icon can bring it back.
        // Hidden once the minimizing has finished, or showMinimized() would show it again.
        if (TrayIconShown()) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (isMinimized()) hide();
                },
                Qt::QueuedConnection);
        }
        PlayCue(QStringLiteral("1"));
        return;
    }
    const int state = isMaximized() ? 2 : 0;
    if (lastWindowState_ == 2 && state == 0 && screen()) {
        const QSize screenSize = screen()->size();
        const LayoutRect r = RestoredFromMaximized(screenSize.width(), screenSize.height());
        lastWindowState_ = 0;
        setGeometry(r.left, r.top, r.width, r.height);
    }
    // The panes follow the window through the layouts; what they share is decided here.
    centralWidget()->layout()->activate();
    DistributePanes();
    PlaceHistoryView();
    LayoutStatusPanels();
    KeepFramesInSight();
    lastWindowState_ = state;
    if (!isEnabled()) statsView_->viewport()->repaint();
    historyView_->scrollToBottom();
    PlayCue(QStringLiteral("3"));
}

void MainWindow::DistributePanes() {
    const int available = panes_->width() - 2 * panes_->handleWidth();
    const PaneWish list{userFormListWidth_ ? userFormListWidth_ : TwipsToPixelsX(kFormListWidth),
                        formList_->minimumWidth()};
    const PaneWish stats{TwipsToPixelsX(kStatsFixedColumns) + ChromeWidth(statsView_),
                         statsView_->minimumWidth()};
    const PaneWish slips{userSlipPaneWidth_ ? userSlipPaneWidth_ : TwipsToPixelsX(kSlipPaneWidth),
                         slipPanes_->minimumWidth()};
    const PaneWidths widths = SplitPanes(available, list, stats, slips);
    panes_->setSizes({widths.formList, widths.statistics, widths.slips});

    const int height = slipPanes_->height() - slipPanes_->handleWidth();
    const int upper = UpperPaneHeight(
        height,
        {userSlipListHeight_ ? userSlipListHeight_ : TwipsToPixelsY(kSlipListHeight),
         slipList_->minimumHeight()},
        slipView_->minimumHeight());
    slipPanes_->setSizes({upper, height - upper});
}

int MainWindow::HistoryNarrowWidth() const {
    // The period and number columns, whatever the font made of them.
    return std::max(
        TwipsToPixelsX(kHistoryNarrowWidth),
        historyView_->columnWidth(0) + historyView_->columnWidth(1) + ChromeWidth(historyView_));
}

int MainWindow::HistoryWideWidth() const {
    // Every column, so that 13 to 15 are in sight too.
    int columns = 0;
    for (int c = 0; c < HistoryGrid::kColumns; ++c) columns += historyView_->columnWidth(c);
    return std::max(TwipsToPixelsX(kHistoryWideWidth), columns + ChromeWidth(historyView_));
}

void MainWindow::PlaceHistoryView() {
    const QRect slot = historySlot_->geometry();
    int width = slot.width();
    if (historyWide_) width = std::min(HistoryWideWidth(), centralWidget()->width() - slot.x());
    historyView_->setGeometry(slot.x(), slot.y(), std::max(width, slot.width()), slot.height());
    // Widened in a window too narrow for all columns, a scroll bar reaches the rest.
    historyView_->setHorizontalScrollBarPolicy(historyWide_ ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
    if (!historyWide_) historyView_->horizontalScrollBar()->setValue(0);
    historyView_->raise();
}

void MainWindow::SetHistoryWide(bool wide) {
    if (historyWide_ == wide) return;
    historyWide_ = wide;
    PlaceHistoryView();
}

void MainWindow::LayoutStatusPanels() {
    const int available = panelRow_->width();
    const int gap = 2;
    const QString warning = panels_[3]->text();
    const int lastMinimum = panels_[3]->fontMetrics().horizontalAdvance(warning) + 12;
    const auto widths =
        StatusPanelWidths(available - 3 * gap,
                          {TwipsToPixelsX(kPanelWidths[0]), TwipsToPixelsX(kPanelWidths[1]),
                           TwipsToPixelsX(kPanelWidths[2])},
                          std::min(lastMinimum, std::max(0, available) / 3));
    int x = 0;
    for (int i = 0; i < 4; ++i) {
        panels_[i]->setGeometry(x, 0, std::max(0, widths[i]), panelRow_->height());
        x += widths[i] + gap;
    }
}

void MainWindow::FitLegendColumn() {
    int others = 0;
    for (int c = 0; c < ui::StatisticsModel::LegendColumn; ++c) {
        others += statsView_->columnWidth(c);
    }
    statsView_->setColumnWidth(ui::StatisticsModel::LegendColumn,
                               LegendColumnWidth(statsView_->viewport()->width(), others,
                                                 TwipsToPixelsX(kLegendMinimumWidth)));
}

void MainWindow::KeepFramesInSight() {
    // A frame that the window's new size left out of reach comes back far enough to be
    // dragged; one still within reach stays where the user put it.
    const QSize client = centralWidget()->size();
    for (QWidget* frame :
         {static_cast<QWidget*>(parameterFrame_), static_cast<QWidget*>(ballFrame_), chartFrame_}) {
        if (!frame->isVisible()) continue;
        const QPoint at = frame->pos();
        const QPoint reachable(std::clamp(at.x(), 0, std::max(0, client.width() - 40)),
                               std::clamp(at.y(), 0, std::max(0, client.height() - 20)));
        if (reachable != at) frame->move(reachable);
    }
}

void MainWindow::OnTrayLeftClick() {
    if (isMinimized() || isHidden()) {
        if (lastWindowState_ == 2) {
            showMaximized();
        } else {
            showNormal();
        }
        raise();
        activateWindow();
        return;
    }
    showMinimized();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!built_) return false;
    const QEvent::Type type = event->type();
    if (watched == historySlot_ && (type == QEvent::Resize || type == QEvent::Move)) {
        PlaceHistoryView();
        return false;
    }
    if (watched == panelRow_ && type == QEvent::Resize) {
        LayoutStatusPanels();
        return false;
    }
    if (type == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        return OnKeyboardContextMenu(watched);
    }
    if (watched == historyView_->viewport()) return OnHistoryMouse(event);
    if (watched == statsView_ && type == QEvent::KeyPress) {
        return OnStatisticsKey(static_cast<QKeyEvent*>(event));
    }
    if (watched == statsView_->viewport()) {
        if (type == QEvent::Resize) {
            FitLegendColumn();
            UpdateEmptyHint();
        }
        if (type == QEvent::MouseMove) SetHistoryWide(false);
        if (type == QEvent::Wheel) return OnStatisticsWheel(event);
        return OnStatisticsMouse(event);
    }
    if (watched == statsView_->horizontalHeader()->viewport() &&
        type == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        rightMenu_->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    // Releasing any button over the form list shows the selected form, once the list has
    // taken the release itself.
    if (watched == formList_->viewport() && type == QEvent::MouseButtonRelease) {
        QMetaObject::invokeMethod(statistics_, &StatisticsController::ShowFormDetail,
                                  Qt::QueuedConnection);
        return false;
    }
    if ((watched == slipList_->viewport() || watched == slipView_->viewport()) &&
        type == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        rightMenu_->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == slipList_->viewport() && type == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Once the list has taken the release itself (its tick and current item).
        QMetaObject::invokeMethod(
            this, [this] { slips_->OnListClicked(slipList_->currentRow()); }, Qt::QueuedConnection);
        return false;
    }
    if (watched == untippedButton_ && type == QEvent::ToolTip) return true;
    if (watched == omissionWindow_ && type == QEvent::KeyRelease) {
        OnOmissionWindowEdited();
    }
    if (watched == omissionWindow_ && type == QEvent::FontChange) FitOmissionWindow();
    return false;
}

bool MainWindow::OnKeyboardContextMenu(QObject* watched) {
    // The menu key does what the right button does, at the current cell.
    const auto cellPoint = [](QAbstractItemView* view) {
        const QModelIndex current = view->currentIndex();
        const QRect cell = current.isValid() ? view->visualRect(current) : QRect();
        const QPoint at = cell.isValid() && view->viewport()->rect().intersects(cell)
                              ? cell.center()
                              : view->viewport()->rect().center();
        return view->viewport()->mapToGlobal(at);
    };
    if (watched == historyView_) {
        const QModelIndex current = historyView_->currentIndex();
        if (current.isValid() && current.column() == ui::HistoryModel::NumbersColumn) {
            EnterDrawByHand();
        } else {
            OpenOutsideChart();
        }
        return true;
    }
    if (watched == statsView_) {
        rightMenu_->popup(cellPoint(statsView_));
        return true;
    }
    if (watched == slipList_ || watched == slipView_) {
        auto* widget = static_cast<QWidget*>(watched);
        rightMenu_->popup(widget->mapToGlobal(widget->rect().center()));
        return true;
    }
    return false;
}

bool MainWindow::OnStatisticsKey(QKeyEvent* key) {
    const QModelIndex current = statsView_->currentIndex();
    if (!current.isValid() || key->modifiers() != Qt::NoModifier) return false;
    switch (key->key()) {
        case Qt::Key_Space:
            // The tick of the current row, as a click on its first cell.
            statsModel_->ToggleTick(current.row() + 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A click on the current cell.
            OnStatisticsClick(current.row() + 1, current.column());
            return true;
        default:
            return false;
    }
}

bool MainWindow::OnHistoryMouse(QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (historyView_->columnAt(at.x()) != ui::HistoryModel::PeriodColumn) return false;
        const int row = historyView_->rowAt(at.y());
        if (row < 0) return false;
        // Rows count with the header as the classic grid did: the last 19 draws widen the grid.
        const int rowsWithHeader = historyModel_->rowCount() + 1;
        SetHistoryWide(row + 1 > rowsWithHeader - 20);
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) return false;
        if (historyView_->columnAt(mouse->position().toPoint().x()) ==
            ui::HistoryModel::NumbersColumn) {
            EnterDrawByHand();
        } else {
            OpenOutsideChart();
        }
        return true;
    }
    return false;
}

bool MainWindow::OnStatisticsWheel(QEvent* event) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // One plain notch pages. With a key or button held the wheel does nothing here (the
    // toolkit would page or zoom on its own); other deltas scroll as usual.
    if (wheel->modifiers() != Qt::NoModifier || wheel->buttons() != Qt::NoButton) return true;
    if (wheel->angleDelta().x() != 0) return false;
    const int delta = wheel->angleDelta().y();
    if (delta != 120 && delta != -120) return false;
    statsView_->verticalScrollBar()->triggerAction(delta < 0 ? QAbstractSlider::SliderPageStepAdd
                                                             : QAbstractSlider::SliderPageStepSub);
    return true;
}

void MainWindow::EnterDrawByHand() {
    history_->EnterDrawByHand();
}

void MainWindow::OpenOutsideChart() {
    if (chartHost_.empty()) {
        env_.prompts->Inform(
            this, Q("尚未设置号码分布图网站。请在 data/hd15x5/sz.ini 的 [s] 节加入一行 ") +
                      Q(kChartHostKey) + Q("=网址（例如 https://主机名），然后重启软件。"));
        return;
    }
    QString host = Q(chartHost_);
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    env_.openUrl(QUrl(host + Q(kChartPagePath)));
}

void MainWindow::OnOmissionWindowEdited() {
    // The banker/drag cache depends on N: a different N makes it stale.
    const CommandSettings stored = ReadCommandSettings(settingsFile_);
    if (stored.unreadable || omissionWindow_->text().toStdString() == stored.omissionWindow) return;
    ChangeDataFolder(env_.appDir, [&] {
        std::error_code error;
        std::filesystem::remove(files::In(env_.appDir, files::kBankerDragCache), error);
        return WriteResult{};
    });
}

}  // namespace hd::app
