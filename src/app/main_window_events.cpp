// The window's behaviour while it runs: the resize layout, minimizing to the tray, the mouse on
// the grids and lists, manual entry, wheel paging and the parameter box.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTextEdit>
#include <QWheelEvent>

#include "app/history_controller.h"
#include "app/main_window.h"
#include "app/prompts.h"
#include "app/statistics_controller.h"
#include "forms/random_orderings.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/window_layout.h"
#include "ui/drag_frame.h"
#include "ui/history_model.h"
#include "ui/look.h"
#include "ui/statistics_model.h"

namespace hd::app {

using ui::Q;
namespace {

using ui::PixelsToTwipsX;
using ui::PixelsToTwipsY;
using ui::TwipsToPixelsX;
using ui::TwipsToPixelsY;

// The layout's figures count the classic window's outer size: our client area plus its
// caption, borders, menu bar, toolbar and status bar at their classic sizes, so the views keep
// their margins whatever this desktop draws around them.
constexpr int kClassicChromeWidth = 120;
constexpr int kClassicChromeHeight = 2100;  // toolbar and status bar included
constexpr int kToolbarHeight = 885;
constexpr int kHistoryWideWidth = 7800;
constexpr int kHistoryNarrowWidth = 3240;

QRect ClientRect(int left, int top, int width, int height) {
    return ui::TwipRectToPixels(left, top - kToolbarHeight, width, height);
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

    const QSize client = centralWidget()->size();
    LayoutInput in;
    in.windowWidth = PixelsToTwipsX(client.width()) + kClassicChromeWidth;
    in.windowHeight = PixelsToTwipsY(client.height()) + kClassicChromeHeight;
    const Layout out = ComputeLayout(in);

    historyView_->setGeometry(ClientRect(45, 900, historyWidth_, out.historyHeight));
    formList_->setGeometry(ClientRect(in.formListLeft, 900, in.formListWidth, out.formListHeight));
    statsView_->setGeometry(ClientRect(in.statsLeft, in.statsTop, out.statsWidth, out.statsHeight));
    statsView_->setHorizontalScrollBarPolicy(out.statsHorizontalScroll ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
    statsView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    statsView_->setColumnWidth(ui::StatisticsModel::LegendColumn,
                               TwipsToPixelsX(out.legendColumnWidth));
    slipList_->setGeometry(ClientRect(out.slipListLeft, 900, in.slipListWidth, in.slipListHeight));
    slipView_->setGeometry(
        ClientRect(out.slipViewLeft, 5280, in.slipListWidth, out.slipViewHeight));
    progress_->setGeometry(
        ClientRect(out.progress.left, out.progress.top, out.progress.width, out.progress.height));
    panels_[3]->setFixedWidth(std::max(0, TwipsToPixelsX(out.lastPanelWidth) - 8));
    historyView_->raise();
    lastWindowState_ = state;
    if (!isEnabled()) statsView_->viewport()->repaint();
    historyView_->scrollToBottom();
    PlayCue(QStringLiteral("3"));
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

void MainWindow::SetHistoryWidth(int twips) {
    if (historyWidth_ == twips) return;
    historyWidth_ = twips;
    QRect g = historyView_->geometry();
    g.setWidth(TwipsToPixelsX(twips));
    historyView_->setGeometry(g);
    historyView_->raise();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == historyView_->viewport()) return OnHistoryMouse(event);
    if (watched == statsView_->viewport()) {
        if (event->type() == QEvent::MouseMove) SetHistoryWidth(kHistoryNarrowWidth);
        if (event->type() == QEvent::Wheel) return OnStatisticsWheel(event);
        return OnStatisticsMouse(event);
    }
    if (watched == statsView_->horizontalHeader()->viewport() &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        rightMenu_->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    // Releasing any button over the form list shows the selected form, once the list has
    // taken the release itself.
    if (watched == formList_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        QMetaObject::invokeMethod(statistics_, &StatisticsController::ShowFormDetail,
                                  Qt::QueuedConnection);
        return false;
    }
    if ((watched == slipList_->viewport() || watched == slipView_->viewport()) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        rightMenu_->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (watched == untippedButton_ && event->type() == QEvent::ToolTip) return true;
    if (watched == omissionWindow_ && event->type() == QEvent::KeyRelease) {
        OnOmissionWindowEdited();
    }
    return false;
}

bool MainWindow::OnHistoryMouse(QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (historyView_->columnAt(at.x()) != ui::HistoryModel::PeriodColumn) return false;
        const int row = historyView_->rowAt(at.y());
        if (row < 0) return false;
        // Rows count with the header as the classic grid did: the last 19 draws widen the grid.
        const int rowsWithHeader = historyModel_->rowCount() + 1;
        SetHistoryWidth(row + 1 > rowsWithHeader - 20 ? kHistoryWideWidth : kHistoryNarrowWidth);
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
    const std::string stored =
        ReadIniKey(keys::kSettingsSection, keys::kOmissionWindow, settingsFile_);
    if (omissionWindow_->text().toStdString() == stored) return;
    std::error_code error;
    std::filesystem::remove(files::In(env_.appDir, files::kBankerDragCache), error);
}

}  // namespace hd::app
