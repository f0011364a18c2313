// The main window's panes: the history grid over its slot, the form list, the statistics grid
// with the progress bar and the Cancel button, the slip list over the slip view, and the status
// bar's four panels.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/command_route.h"
#include "app/main_window.h"
#include "app/pane_layout.h"
#include "ui/centred_note.h"
#include "ui/form_list.h"
#include "ui/grid_view.h"
#include "ui/history_model.h"
#include "ui/look.h"
#include "ui/picture_delegate.h"
#include "ui/statistics_model.h"
#include "ui/status_panel.h"

namespace hd::app {

using ui::BackStyle;
using ui::HeiTi;
using ui::Q;
using ui::TwipsToPixelsX;
using ui::TwipsToPixelsY;

namespace {

// Sizes the panes can still be used at, in twips.
constexpr int kFormListMinimum = 1500;
constexpr int kStatisticsMinimum = 3600;
constexpr int kSlipPaneMinimum = 1950;
constexpr int kSlipListMinimum = 900;
constexpr int kSlipViewMinimum = 1200;
constexpr int kGridMinimumHeight = 1800;

}  // namespace

void MainWindow::BuildViews() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);
    const int gap = TwipsToPixelsX(45);
    row->setContentsMargins(gap, gap, gap, gap);
    row->setSpacing(gap);

    // The history grid sits over its slot: narrow it fills the slot, widened it covers the
    // panes beside it (and is drawn over them), as the hover asks.
    views_.historySlot = new QWidget(central);
    views_.historySlot->setObjectName(QStringLiteral("historySlot"));
    row->addWidget(views_.historySlot);

    views_.historyModel = new ui::HistoryModel(workspace_.history, this);
    views_.history = new ui::GridView(central);
    views_.history->setObjectName(QStringLiteral("CPhistory"));
    views_.history->setModel(views_.historyModel);
    views_.history->setItemDelegate(new ui::PictureDelegate(views_.history));
    views_.history->verticalHeader()->hide();
    views_.history->verticalHeader()->setDefaultSectionSize(TwipsToPixelsY(270));
    views_.history->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    views_.history->setSelectionMode(QAbstractItemView::NoSelection);
    views_.history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    views_.history->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    views_.history->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    views_.history->setMouseTracking(true);
    views_.history->setTabKeyNavigation(false);  // Tab goes on to the next pane
    // Number columns wide enough for two bold digits at any font size.
    QFont bold = views_.history->font();
    bold.setBold(true);
    const int numberWidth = std::max(
        TwipsToPixelsX(300), QFontMetrics(bold).horizontalAdvance(QStringLiteral("00")) + 6);
    const int historyWidths[] = {TwipsToPixelsX(950), TwipsToPixelsX(2000)};
    for (int c = 0; c < 17; ++c) {
        views_.history->setColumnWidth(c, c < 2 ? historyWidths[c] : numberWidth);
    }
    views_.historySlot->setFixedWidth(HistoryNarrowWidth(*views_.history));

    views_.panes = new QSplitter(Qt::Horizontal, central);
    views_.panes->setObjectName(QStringLiteral("panes"));
    views_.panes->setChildrenCollapsible(false);
    row->addWidget(views_.panes, 1);

    views_.formList = new ui::FormList(views_.panes);
    views_.formList->setObjectName(QStringLiteral("Listxm"));
    views_.formList->setFont(HeiTi(10.5));
    views_.formList->setStyleSheet(BackStyle("QListWidget", 0x00C8D2FF, 0x00000000));
    views_.formList->setMinimumWidth(TwipsToPixelsX(kFormListMinimum));

    auto* statsPane = new QWidget(views_.panes);
    statsPane->setObjectName(QStringLiteral("statisticsPane"));
    BuildStatisticsPane(statsPane, gap);
    BuildSlipPanes();

    // The statistics grid takes what the window gains or loses; the borders are the user's to
    // move.
    views_.panes->setStretchFactor(0, 0);
    views_.panes->setStretchFactor(1, 1);
    views_.panes->setStretchFactor(2, 0);
}

void MainWindow::BuildStatisticsPane(QWidget* pane, int gap) {
    auto* statsColumn = new QVBoxLayout(pane);
    statsColumn->setContentsMargins(0, 0, 0, 0);
    statsColumn->setSpacing(gap);

    views_.statsModel = new ui::StatisticsModel(this);
    views_.statistics = new ui::GridView(pane);
    views_.statistics->setObjectName(QStringLiteral("CPtjsj"));
    views_.statistics->setModel(views_.statsModel);
    views_.statistics->verticalHeader()->hide();
    views_.statistics->verticalHeader()->setDefaultSectionSize(TwipsToPixelsY(285));
    // Every row has the same height, so 400,000 rows cost the view nothing to lay out.
    views_.statistics->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    views_.statistics->setWordWrap(false);
    views_.statistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    views_.statistics->setSelectionMode(QAbstractItemView::NoSelection);
    views_.statistics->setMouseTracking(true);
    views_.statistics->setTabKeyNavigation(false);
    views_.statistics->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    views_.statistics->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int statsWidths[] = {300, 1900, 3600, 930, 930, 930, 930, 2000};
    for (int c = 0; c < 8; ++c)
        views_.statistics->setColumnWidth(c, TwipsToPixelsX(statsWidths[c]));
    views_.statistics->setColumnHidden(ui::StatisticsModel::OrderKeyColumn, true);
    views_.statistics->setMinimumSize(TwipsToPixelsX(kStatisticsMinimum),
                                      TwipsToPixelsY(kGridMinimumHeight));
    // A new view is unsorted: the header's arrow goes with the old rows.
    connect(views_.statsModel, &ui::StatisticsModel::rowsReplaced, this,
            [this] { views_.statistics->horizontalHeader()->setSortIndicatorShown(false); });
    statsColumn->addWidget(views_.statistics, 1);

    views_.emptyHint = new ui::CentredNote(views_.statistics->viewport(), TwipsToPixelsX(6000));
    views_.emptyHint->setObjectName(QStringLiteral("emptyHint"));
    views_.emptyHint->setWordWrap(true);
    views_.emptyHint->setAlignment(Qt::AlignCenter);
    views_.emptyHint->setFont(HeiTi(12));
    views_.emptyHint->setStyleSheet(
        QStringLiteral("color: #505050; background: rgba(255,255,255,220);"
                       "border: 1px solid #b0b0b0; padding: 12px;"));
    views_.emptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    views_.emptyHint->hide();

    // The progress bar with room at its end for the Cancel button of a running job.
    auto* progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(gap);
    views_.progress = new QProgressBar(pane);
    views_.progress->setObjectName(QStringLiteral("jdt"));
    views_.progress->setTextVisible(false);
    views_.progress->setRange(0, 100);
    views_.progress->setFixedHeight(std::max(TwipsToPixelsY(180), 10));
    progressRow->addWidget(views_.progress, 1, Qt::AlignVCenter);

    // A child of the window itself, not of the views: it stays usable while they are disabled.
    views_.cancelJob = new QPushButton(Q("取消"), this);
    views_.cancelJob->setObjectName(QStringLiteral("cancelJob"));
    views_.cancelJob->setToolTip(Q("停止正在进行的统计（Esc）"));
    views_.cancelJob->hide();
    connect(views_.cancelJob, &QPushButton::clicked, this,
            [this] { route_->Run(Command::CancelJob); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), views_.cancelJob);
    connect(escape, &QShortcut::activated, this, [this] { route_->Run(Command::CancelJob); });
    views_.cancelSlot = new QWidget(pane);
    views_.cancelSlot->setObjectName(QStringLiteral("cancelSlot"));
    views_.cancelSlot->setFixedSize(views_.cancelJob->sizeHint());
    progressRow->addWidget(views_.cancelSlot);
    statsColumn->addLayout(progressRow);
}

void MainWindow::BuildSlipPanes() {
    views_.slipPanes = new QSplitter(Qt::Vertical, views_.panes);
    views_.slipPanes->setObjectName(QStringLiteral("slipPanes"));
    views_.slipPanes->setChildrenCollapsible(false);
    views_.slipPanes->setMinimumWidth(TwipsToPixelsX(kSlipPaneMinimum));
    views_.slipList = new QListWidget(views_.slipPanes);
    views_.slipList->setObjectName(QStringLiteral("Listtzd"));
    views_.slipList->setFont(HeiTi(10.5));
    views_.slipList->setStyleSheet(BackStyle("QListWidget", 0x0080FFFF, 0x000000FF));
    views_.slipList->setMinimumHeight(TwipsToPixelsY(kSlipListMinimum));
    views_.slipView = new QTextEdit(views_.slipPanes);
    views_.slipView->setObjectName(QStringLiteral("tzh"));
    views_.slipView->setReadOnly(true);
    // A slip's lines (its separators too) stay whole; a narrow pane scrolls sideways.
    views_.slipView->setLineWrapMode(QTextEdit::NoWrap);
    views_.slipView->setMinimumHeight(TwipsToPixelsY(kSlipViewMinimum));
}

void MainWindow::BuildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setFixedHeight(TwipsToPixelsY(465));
    // The four panels share one row that places them itself, so that they always fit the bar.
    views_.panelRow = new QWidget(statusBar());
    views_.panelRow->setObjectName(QStringLiteral("statusPanels"));
    views_.panelRow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(views_.panelRow, 1);
    for (int i = 0; i < 4; ++i) {
        views_.panels[i] = new ui::StatusPanel(views_.panelRow);
        views_.panels[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
        views_.panels[i]->setFrameShape(QFrame::Panel);
        views_.panels[i]->setFrameShadow(QFrame::Sunken);
    }
    views_.panels[3]->setText(Q("彩市有风险，请谨慎加入！！！"));
    views_.panels[3]->setToolTip(views_.panels[3]->text());
}

}  // namespace hd::app
