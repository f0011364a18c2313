#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/app_icon.h"
#include "app/backtest_controller.h"
#include "app/ball_panel_controller.h"
#include "app/chart_controller.h"
#include "app/command_route.h"
#include "app/grid_input.h"
#include "app/history_controller.h"
#include "app/job_presenter.h"
#include "app/prompts.h"
#include "app/results_controller.h"
#include "app/slip_controller.h"
#include "app/slip_tools_controller.h"
#include "app/sound_cues.h"
#include "app/statistics_controller.h"
#include "app/upgrade_controller.h"
#include "app/verification_controller.h"
#include "app/view_panels.h"
#include "app/wheel_controller.h"
#include "app/window_port.h"
#include "store/file_names.h"
#include "ui/ball_panel.h"
#include "ui/drag_frame.h"
#include "ui/form_list.h"
#include "ui/grid_view.h"
#include "ui/history_model.h"
#include "ui/look.h"
#include "ui/picture_delegate.h"
#include "ui/statistics_model.h"
#include "ui/status_panel.h"

namespace hd::app {

using ui::Q;

using ui::ColorFromBgr;
using ui::HeiTi;
using ui::TwipRectToPixels;
using ui::TwipsToPixelsX;
using ui::TwipsToPixelsY;

namespace {

// The views are placed in twips from the top of the classic client area, which the toolbar
// shares; ours starts below the toolbar.
constexpr int kToolbarHeight = 885;

QRect ClientRect(int left, int top, int width, int height) {
    return TwipRectToPixels(left, top - kToolbarHeight, width, height);
}

QString BackStyle(const char* widget, std::uint32_t back, std::uint32_t text) {
    return QStringLiteral("%1 { background: %2; color: %3; }")
        .arg(Q(widget), ColorFromBgr(back).name(), ColorFromBgr(text).name());
}

// A toolbar picture: the caption's first character on a rounded tile of its group's colour.
QIcon ToolbarIcon(const QString& caption, const QColor& colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 7, 7);
    painter.setPen(Qt::white);
    QFont font = HeiTi(13, true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, caption.left(1));
    return QIcon(pixmap);
}

// A caption with its keyboard letter, the way Chinese menus show it: "执行统计(&S)".
QString WithMnemonic(const char* caption, char mnemonic) {
    QString text = Q(caption);
    if (mnemonic) text += QStringLiteral("(&%1)").arg(QLatin1Char(mnemonic));
    return text;
}

// Alt alone puts the keyboard on the menu bar, as on the desktops our users come from; the
// style this program draws with leaves that off.
class MenuBarKeys : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Sizes the panes can still be used at, in twips.
constexpr int kFormListMinimum = 1500;
constexpr int kStatisticsMinimum = 3600;
constexpr int kSlipPaneMinimum = 1950;
constexpr int kSlipListMinimum = 900;
constexpr int kSlipViewMinimum = 1200;
constexpr int kGridMinimumHeight = 1800;
// The window's least size, in pixels: room for every pane at its minimum and a few rows.
constexpr QSize kWindowMinimum(760, 480);

}  // namespace

Environment DesktopEnvironment(std::filesystem::path appDir, Prompts& prompts) {
    Environment env;
    env.appDir = std::move(appDir);
    env.prompts = &prompts;
    env.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    env.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    env.programFile = QCoreApplication::applicationFilePath().toStdString();
    env.startProgram = StartProgram;
    return env;
}

MainWindow::MainWindow(Environment environment, QWidget* parent)
    : QMainWindow(parent), env_(std::move(environment)) {
    setObjectName(QStringLiteral("CPhd15x5"));
    settingsFile_ = files::In(env_.appDir, files::kSettingsFile);
    workspace_.appDir = env_.appDir;
    cues_ = new SoundCues(env_.appDir, this);
    port_ = std::make_unique<WindowPort>(this, *env_.prompts, *cues_, env_.openUrl);
    route_ = new CommandRoute(this);
    setWindowIcon(AppIcon());
    resize(TwipsToPixelsX(22800), TwipsToPixelsY(13620));

    BuildMenus();
    BuildToolbar();
    BuildViews();
    BuildParameterFrame();
    BuildBallFrame();
    BuildChartFrame();
    BuildStatusBar();
    ApplyDesignTooltips();
    AddWindowShortcuts();
    SetTabOrder();
    setMinimumSize(minimumSizeHint().expandedTo(kWindowMinimum));

    jobs_ = new JobPresenter(*port_,
                             {this,
                              {centralWidget(), menuBar(), toolbar_},
                              progress_,
                              panels_[0],
                              cancelJob_,
                              cancelSlot_,
                              statsView_},
                             this);
    viewPanels_ = new ViewPanels(*statsModel_, *panels_[1], *panels_[2], this);
    history_ = new HistoryController(
        workspace_, *port_, *historyModel_, *historyView_,
        [this] {
            UpdateCaption();
            UpdateEmptyHint();
        },
        this);
    statistics_ = new StatisticsController(
        workspace_, *port_, *jobs_,
        {formList_, statsModel_, panels_[0], viewPanels_, omissionWindow_}, this);
    results_ = new ResultsController(
        workspace_, *port_, *jobs_, {this, panels_[0]},
        // The new draws stand out in yellow with their numbers and balls shown, and the grid
        // opens wide so that the number columns are in sight.
        [this](std::size_t added) {
            historyModel_->AppendUpdated(added);
            historyView_->scrollToBottom();
            SetHistoryWide(true);
            UpdateCaption();
            UpdateEmptyHint();
        },
        this);
    ballPanelControl_ = new BallPanelController(
        workspace_, *port_, {ballPanel_, statsModel_, statsView_, viewPanels_}, this);
    verification_ = new VerificationController(workspace_, *port_, *jobs_, *statsModel_, this);
    chart_ = new ChartController(*port_, {chartFrame_, chartArea_, statsModel_}, this);
    slips_ = new SlipController(
        workspace_, *port_, *jobs_, {slipList_, slipView_, panels_[0]},
        {[this]() -> const std::vector<StatisticsRow>& { return statsModel_->Rows(); },
         [this]() -> std::optional<OwnPick> {
             if (!showBallPanel_->isChecked()) return std::nullopt;
             return OwnPickFromPanel(ballPanel_->State());
         }},
        this);
    slipTools_ = new SlipToolsController(workspace_, *port_, *jobs_, *slips_, this);
    wheel_ = new WheelController(
        workspace_, *port_, *jobs_, *slips_,
        [this] { return OwnPickFromPanel(ballPanel_->State()); }, this);
    backtest_ = new BacktestController(workspace_, *port_, *jobs_,
                                       {this, panels_[0], omissionWindow_}, this);
    upgrade_ = new UpgradeController(
        UpgradeSetupFor(env_.appDir, env_.programFile, env_.startProgram), *port_, *jobs_,
        [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }, this);
    RegisterCommands();
    new GridInput(*route_, {historyView_, statsView_, formList_, slipList_, slipView_, rightMenu_},
                  this);
    connect(ballPanel_, &ui::BallPanel::numberClicked, this,
            [this](int position) { route_->Run(Command::ClickBall, {.row = position}); });
    // Any other rows on the grid replace a saved view that is still being read.
    connect(statsModel_, &ui::StatisticsModel::rowsReplaced, this, [this] {
        if (viewLoading_) viewReplaced_ = true;
    });
    built_ = true;
}

MainWindow::~MainWindow() = default;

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
    historySlot_ = new QWidget(central);
    historySlot_->setObjectName(QStringLiteral("historySlot"));
    historySlot_->installEventFilter(this);
    row->addWidget(historySlot_);

    historyModel_ = new ui::HistoryModel(workspace_.history, this);
    historyView_ = new ui::GridView(central);
    historyView_->setObjectName(QStringLiteral("CPhistory"));
    historyView_->setModel(historyModel_);
    historyView_->setItemDelegate(new ui::PictureDelegate(historyView_));
    historyView_->verticalHeader()->hide();
    historyView_->verticalHeader()->setDefaultSectionSize(TwipsToPixelsY(270));
    historyView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    historyView_->setSelectionMode(QAbstractItemView::NoSelection);
    historyView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historyView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    historyView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    historyView_->setMouseTracking(true);
    historyView_->setTabKeyNavigation(false);  // Tab goes on to the next pane
    historyView_->viewport()->installEventFilter(this);
    // Number columns wide enough for two bold digits at any font size.
    QFont bold = historyView_->font();
    bold.setBold(true);
    const int numberWidth = std::max(
        TwipsToPixelsX(300), QFontMetrics(bold).horizontalAdvance(QStringLiteral("00")) + 6);
    const int historyWidths[] = {TwipsToPixelsX(950), TwipsToPixelsX(2000)};
    for (int c = 0; c < 17; ++c) {
        historyView_->setColumnWidth(c, c < 2 ? historyWidths[c] : numberWidth);
    }
    historySlot_->setFixedWidth(HistoryNarrowWidth());

    panes_ = new QSplitter(Qt::Horizontal, central);
    panes_->setObjectName(QStringLiteral("panes"));
    panes_->setChildrenCollapsible(false);
    row->addWidget(panes_, 1);

    formList_ = new ui::FormList(panes_);
    formList_->setObjectName(QStringLiteral("Listxm"));
    formList_->setFont(HeiTi(10.5));
    formList_->setStyleSheet(BackStyle("QListWidget", 0x00C8D2FF, 0x00000000));
    formList_->setMinimumWidth(TwipsToPixelsX(kFormListMinimum));

    auto* statsPane = new QWidget(panes_);
    statsPane->setObjectName(QStringLiteral("statisticsPane"));
    auto* statsColumn = new QVBoxLayout(statsPane);
    statsColumn->setContentsMargins(0, 0, 0, 0);
    statsColumn->setSpacing(gap);

    statsModel_ = new ui::StatisticsModel(this);
    statsView_ = new ui::GridView(statsPane);
    statsView_->setObjectName(QStringLiteral("CPtjsj"));
    statsView_->setModel(statsModel_);
    statsView_->verticalHeader()->hide();
    statsView_->verticalHeader()->setDefaultSectionSize(TwipsToPixelsY(285));
    // Every row has the same height, so 400,000 rows cost the view nothing to lay out.
    statsView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    statsView_->setWordWrap(false);
    statsView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    statsView_->setSelectionMode(QAbstractItemView::NoSelection);
    statsView_->setMouseTracking(true);
    statsView_->setTabKeyNavigation(false);
    statsView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    statsView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    statsView_->viewport()->installEventFilter(this);
    const int statsWidths[] = {300, 1900, 3600, 930, 930, 930, 930, 2000};
    for (int c = 0; c < 8; ++c) statsView_->setColumnWidth(c, TwipsToPixelsX(statsWidths[c]));
    statsView_->setColumnHidden(ui::StatisticsModel::OrderKeyColumn, true);
    statsView_->setMinimumSize(TwipsToPixelsX(kStatisticsMinimum),
                               TwipsToPixelsY(kGridMinimumHeight));
    // A new view is unsorted: the header's arrow goes with the old rows.
    connect(statsModel_, &ui::StatisticsModel::rowsReplaced, this,
            [this] { statsView_->horizontalHeader()->setSortIndicatorShown(false); });
    statsColumn->addWidget(statsView_, 1);

    emptyHint_ = new QLabel(statsView_->viewport());
    emptyHint_->setObjectName(QStringLiteral("emptyHint"));
    emptyHint_->setWordWrap(true);
    emptyHint_->setAlignment(Qt::AlignCenter);
    emptyHint_->setFont(HeiTi(12));
    emptyHint_->setStyleSheet(
        QStringLiteral("color: #505050; background: rgba(255,255,255,220);"
                       "border: 1px solid #b0b0b0; padding: 12px;"));
    emptyHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyHint_->hide();

    // The progress bar with room at its end for the Cancel button of a running job.
    auto* progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(gap);
    progress_ = new QProgressBar(statsPane);
    progress_->setObjectName(QStringLiteral("jdt"));
    progress_->setTextVisible(false);
    progress_->setRange(0, 100);
    progress_->setFixedHeight(std::max(TwipsToPixelsY(180), 10));
    progressRow->addWidget(progress_, 1, Qt::AlignVCenter);

    // A child of the window itself, not of the views: it stays usable while they are disabled.
    cancelJob_ = new QPushButton(Q("取消"), this);
    cancelJob_->setObjectName(QStringLiteral("cancelJob"));
    cancelJob_->setToolTip(Q("停止正在进行的统计（Esc）"));
    cancelJob_->hide();
    connect(cancelJob_, &QPushButton::clicked, this, [this] { route_->Run(Command::CancelJob); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), cancelJob_);
    connect(escape, &QShortcut::activated, this, [this] { route_->Run(Command::CancelJob); });
    cancelSlot_ = new QWidget(statsPane);
    cancelSlot_->setObjectName(QStringLiteral("cancelSlot"));
    cancelSlot_->setFixedSize(cancelJob_->sizeHint());
    progressRow->addWidget(cancelSlot_);
    statsColumn->addLayout(progressRow);

    slipPanes_ = new QSplitter(Qt::Vertical, panes_);
    slipPanes_->setObjectName(QStringLiteral("slipPanes"));
    slipPanes_->setChildrenCollapsible(false);
    slipPanes_->setMinimumWidth(TwipsToPixelsX(kSlipPaneMinimum));
    slipList_ = new QListWidget(slipPanes_);
    slipList_->setObjectName(QStringLiteral("Listtzd"));
    slipList_->setFont(HeiTi(10.5));
    slipList_->setStyleSheet(BackStyle("QListWidget", 0x0080FFFF, 0x000000FF));
    slipList_->setMinimumHeight(TwipsToPixelsY(kSlipListMinimum));
    slipView_ = new QTextEdit(slipPanes_);
    slipView_->setObjectName(QStringLiteral("tzh"));
    slipView_->setReadOnly(true);
    // A slip's lines (its separators too) stay whole; a narrow pane scrolls sideways.
    slipView_->setLineWrapMode(QTextEdit::NoWrap);
    slipView_->setMinimumHeight(TwipsToPixelsY(kSlipViewMinimum));

    // The statistics grid takes what the window gains or loses; the borders are the user's to
    // move.
    panes_->setStretchFactor(0, 0);
    panes_->setStretchFactor(1, 1);
    panes_->setStretchFactor(2, 0);
    connect(panes_, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = panes_->sizes();
        userFormListWidth_ = sizes[0];
        userSlipPaneWidth_ = sizes[2];
    });
    connect(slipPanes_, &QSplitter::splitterMoved, this,
            [this] { userSlipListHeight_ = slipPanes_->sizes()[0]; });
}

void MainWindow::BuildParameterFrame() {
    parameterFrame_ = new ui::DragFrame(centralWidget());
    parameterFrame_->setObjectName(QStringLiteral("Frame1"));
    parameterFrame_->setFrameShape(QFrame::Box);
    parameterFrame_->setAutoFillBackground(true);
    parameterFrame_->setGeometry(ClientRect(3990, 4050, 4725, 1845));
    PlaceFrame(parameterFrame_, {3990, 4050});

    // Laid out rather than placed, so that no control covers another at any font size or scale;
    // the frame grows to what its contents need.
    auto* grid = new QVBoxLayout(parameterFrame_);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    grid->setContentsMargins(TwipsToPixelsX(120), TwipsToPixelsY(20), TwipsToPixelsX(120),
                             TwipsToPixelsY(90));
    grid->setSpacing(TwipsToPixelsY(60));
    auto* caption = new QLabel(Q("参数设置"), parameterFrame_);
    caption->setFont(HeiTi(9));
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(ColorFromBgr(0x00FF0000).name()));
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(caption);

    auto* checks = new QHBoxLayout;
    checks->setSpacing(TwipsToPixelsX(150));
    showBallPanel_ = new QCheckBox(Q("显示号球盘"), parameterFrame_);
    showBallPanel_->setObjectName(QStringLiteral("Check1"));
    tooltipsOff_ = new QCheckBox(Q("关闭功能提示"), parameterFrame_);
    tooltipsOff_->setObjectName(QStringLiteral("Check3"));
    soundOff_ = new QCheckBox(Q("关闭声音提示"), parameterFrame_);
    soundOff_->setObjectName(QStringLiteral("Check4"));
    for (QCheckBox* check : {showBallPanel_, tooltipsOff_, soundOff_}) checks->addWidget(check);
    checks->addStretch(1);
    grid->addLayout(checks);

    // "欲出指数统计近 [N] 次遗漏": the box stands between the two halves of the label.
    auto* window = new QHBoxLayout;
    window->setSpacing(TwipsToPixelsX(60));
    auto* before = new QLabel(Q("欲出指数统计近"), parameterFrame_);
    auto* after = new QLabel(Q("次遗漏"), parameterFrame_);
    omissionWindow_ = new QLineEdit(Q("1"), parameterFrame_);
    omissionWindow_->setObjectName(QStringLiteral("Text3"));
    omissionWindow_->setFont(HeiTi(12, true));
    omissionWindow_->setAlignment(Qt::AlignCenter);
    omissionWindow_->setStyleSheet(BackStyle("QLineEdit", 0x00C0FFFF, 0x000000FF));
    FitOmissionWindow();
    omissionWindow_->installEventFilter(this);
    for (QLabel* label : {before, after}) label->setFont(HeiTi(12));
    window->addWidget(before);
    window->addWidget(omissionWindow_);
    window->addWidget(after);
    window->addStretch(1);
    grid->addLayout(window);

    auto* regroup = new QPushButton(Q("随机分组"), parameterFrame_);
    regroup->setObjectName(QStringLiteral("Command3_0"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(regroup);
    buttons->addStretch(1);
    grid->addLayout(buttons);
    parameterFrame_->hide();

    connect(showBallPanel_, &QCheckBox::toggled, this,
            [this](bool on) { ballFrame_->setVisible(on); });
    connect(tooltipsOff_, &QCheckBox::toggled, this, &MainWindow::OnTooltipSwitch);
    connect(soundOff_, &QCheckBox::toggled, this, [this](bool on) { cues_->SetMuted(on); });
    connect(regroup, &QPushButton::clicked, this, [this] { route_->Run(Command::Regroup); });
}

void MainWindow::FitOmissionWindow() {
    // Room for four digits in the box's own font, as small as the design's box otherwise.
    omissionWindow_->setFixedWidth(std::max(
        TwipsToPixelsX(650),
        QFontMetrics(omissionWindow_->font()).horizontalAdvance(QStringLiteral("0000")) + 16));
}

void MainWindow::BuildBallFrame() {
    ballFrame_ = new ui::DragFrame(centralWidget());
    ballFrame_->setObjectName(QStringLiteral("Frame3"));
    ballFrame_->setFrameShape(QFrame::NoFrame);
    ballFrame_->setAutoFillBackground(true);
    ballFrame_->setStyleSheet(
        QStringLiteral("#Frame3 { background: #1d3b5c; }"
                       "#Frame3 QCheckBox { color: white; }"));
    ballFrame_->setGeometry(ClientRect(7710, 1260, 4245, 2835));
    PlaceFrame(ballFrame_, {7710, 1260});
    ballPanel_ = new ui::BallPanel(ballFrame_);
    ballFrame_->hide();
    connect(ballFrame_, &ui::DragFrame::closedByUser, this,
            [this] { showBallPanel_->setChecked(false); });
    for (const PanelButton& entry : BallPanelButtons()) {
        auto* button = ballFrame_->findChild<QPushButton*>(Q(entry.objectName));
        if (!button) continue;
        const Command command = entry.command;
        connect(button, &QPushButton::clicked, this, [this, command] { route_->Run(command); });
    }
}

void MainWindow::BuildChartFrame() {
    chartFrame_ = new QWidget(centralWidget());
    chartFrame_->setObjectName(QStringLiteral("frameZST"));
    chartFrame_->setAutoFillBackground(true);
    QPalette palette = chartFrame_->palette();
    palette.setColor(QPalette::Window, ColorFromBgr(0x00808080));
    chartFrame_->setPalette(palette);
    chartFrame_->setGeometry(ClientRect(6000, 2520, 14475, 6225));
    PlaceFrame(chartFrame_, {6000, 2520});
    chartArea_ = new ui::DragFrame(chartFrame_);
    chartArea_->setObjectName(QStringLiteral("Frame4"));
    chartArea_->SetMovingTarget(chartFrame_);
    chartArea_->setGeometry(QRect(QPoint(0, 0), chartFrame_->size()));
    chartFrame_->hide();
}

void MainWindow::BuildMenus() {
    const auto addLines = [this](QMenu* menu, std::span<const MenuLine> lines, auto& self) -> void {
        menu->setToolTipsVisible(true);
        for (const MenuLine& line : lines) {
            if (Q(line.caption) == QStringLiteral("-")) {
                menu->addSeparator();
            } else if (!line.subMenu.empty()) {
                self(menu->addMenu(WithMnemonic(line.caption, line.mnemonic)), line.subMenu, self);
            } else {
                QAction* action = menu->addAction(WithMnemonic(line.caption, line.mnemonic));
                if (line.objectName) action->setObjectName(Q(line.objectName));
                const Command command = *line.command;
                action->setData(static_cast<int>(command));
                if (line.shortcut) {
                    action->setShortcut(QKeySequence(Q(line.shortcut)));
                    addAction(action);  // the key works wherever the focus is in the window
                }
                connect(action, &QAction::triggered, this,
                        [this, command] { route_->Run(command); });
            }
        }
    };
    for (const MenuTitle& title : MenuBarTable()) {
        addLines(menuBar()->addMenu(WithMnemonic(title.caption, title.mnemonic)), title.lines,
                 addLines);
    }
    auto* keys = new MenuBarKeys;
    keys->setParent(menuBar());
    menuBar()->setStyle(keys);
    rightMenu_ = new QMenu(Q("右击菜单"), this);
    rightMenu_->setObjectName(QStringLiteral("rightcd"));
    addLines(rightMenu_, RightClickTable(), addLines);
}

void MainWindow::BuildToolbar() {
    toolbar_ = addToolBar(Q("工具栏"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(24, 24));
    toolbar_->setFixedHeight(TwipsToPixelsY(kToolbarHeight));
    // Each group of buttons between separators shares a colour.
    const QColor groupColours[] = {QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0),
                                   QColor(0xc6, 0x28, 0x28), QColor(0x6a, 0x1b, 0x9a),
                                   QColor(0x45, 0x5a, 0x64)};
    int group = -1;
    int number = 0;
    for (const ToolbarButton& button : ToolbarTable()) {
        ++number;
        if (!button.caption) {
            toolbar_->addSeparator()->setObjectName(QStringLiteral("Toolbar1_%1").arg(number));
            ++group;
            continue;
        }
        const QString caption = Q(button.caption);
        QAction* action =
            toolbar_->addAction(ToolbarIcon(caption, groupColours[group % 5]), caption);
        action->setObjectName(QStringLiteral("Toolbar1_%1").arg(number));
        const Command command = *button.command;
        action->setData(static_cast<int>(command));
        if (button.tooltip) {
            action->setToolTip(Q(button.tooltip));
        } else {
            untippedButton_ = toolbar_->widgetForAction(action);
            untippedButton_->setToolTip({});
            untippedButton_->installEventFilter(this);
        }
        connect(action, &QAction::triggered, this, [this, command] { route_->Run(command); });
    }
}

void MainWindow::AddWindowShortcuts() {
    auto* about = new QAction(Q("关于本软件"), this);
    about->setObjectName(QStringLiteral("about"));
    about->setShortcut(QKeySequence::HelpContents);
    connect(about, &QAction::triggered, this, [this] { route_->Run(Command::ShowAbout); });
    addAction(about);
    // F10 opens the first menu, as Alt does.
    auto* menus = new QAction(this);
    menus->setObjectName(QStringLiteral("openMenus"));
    menus->setShortcut(QKeySequence(Qt::Key_F10));
    connect(menus, &QAction::triggered, this, [this] {
        if (!menuBar()->actions().isEmpty() && menuBar()->isEnabled()) {
            menuBar()->setActiveAction(menuBar()->actions().first());
        }
    });
    addAction(menus);
}

void MainWindow::ShowAbout() {
    env_.prompts->Inform(
        this, ProgramCaption() + Q("\n\n数据文件夹：") +
                  QString::fromStdString(env_.appDir.string()) +
                  Q("\n\n键盘：F5 执行统计，Ctrl+A 全选组合，Ctrl+Q 退出，F10 或 Alt 打开菜单；"
                    "统计进行中按 Esc 停止。\n"
                    "形态列表中按 Enter 或用方向键停在一个形态上，即可查看它的全部项目；"
                    "统计表中空格键勾选当前行，Enter 相当于单击当前格；"
                    "菜单键打开右击菜单（在开奖号码一栏上为手工输入）。"));
}

void MainWindow::SetTabOrder() {
    // Left to right as the panes stand, then the parameter frame's controls.
    const QWidget* order[] = {historyView_,   formList_,    statsView_, slipList_,      slipView_,
                              showBallPanel_, tooltipsOff_, soundOff_,  omissionWindow_};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
    }
}

void MainWindow::BuildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setFixedHeight(TwipsToPixelsY(465));
    // The four panels share one row that places them itself, so that they always fit the bar.
    panelRow_ = new QWidget(statusBar());
    panelRow_->setObjectName(QStringLiteral("statusPanels"));
    panelRow_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    panelRow_->installEventFilter(this);
    statusBar()->addWidget(panelRow_, 1);
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new ui::StatusPanel(panelRow_);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
    }
    panels_[3]->setText(Q("彩市有风险，请谨慎加入！！！"));
    panels_[3]->setToolTip(panels_[3]->text());
    LayoutStatusPanels();
}

void MainWindow::ApplyDesignTooltips() {
    historyView_->setToolTip(
        Q("鼠标停在最近期号，可查看奖号分布图，停在最远期号关闭显示；右击奖号区域手工输入最新数据；"
          "右击其他区域查看更多形态"));
    formList_->setToolTip(Q("组合项目列表，点击查看具体项目情况"));
    statsView_->setToolTip(Q("击列标执行排序，点击出现图例列查看该形态历史遗漏走势图"));
    slipList_->setToolTip(Q("你的投注单"));
    slipView_->setToolTip(Q("点击上面一份投注单，在此查看该投注单中的投注号码"));
    parameterFrame_->setToolTip(Q("点击拖动，右击关闭"));
    ballFrame_->setToolTip(Q("选择号球，可拖动，右击关闭"));
    chartArea_->setToolTip(Q("可拖动，右击关闭"));
}

void MainWindow::ClearTooltips() {
    for (QWidget* view :
         std::initializer_list<QWidget*>{historyView_, formList_, statsView_, slipList_, slipView_,
                                         parameterFrame_, ballFrame_, chartArea_}) {
        view->setToolTip(QString());
    }
}

void MainWindow::OnTooltipSwitch(bool off) {
    if (off) {
        ClearTooltips();
        return;
    }
    // They come back with the next start.
    PlayCue(QStringLiteral("1"));
    env_.prompts->Inform(this, Q("好的，窗口各部件的功能提示已经开启，下次重启软件生效！"));
}

void MainWindow::UpdateEmptyHint() {
    if (!workspace_.history.empty() || workspace_.historyUnreadable) {
        emptyHint_->hide();
        return;
    }
    QString text =
        Q("还没有开奖数据。\n\n在左边开奖表的“开奖号码”一栏上单击右键"
          "（或选中后按菜单键），即可手工输入一期开奖号码。");
    text += Q("\n也可以点击工具栏上的“更新”，从网上下载全部开奖数据。");
    emptyHint_->setText(text);
    const QRect room = statsView_->viewport()->rect();
    const int width = std::min(room.width() - 20, TwipsToPixelsX(6000));
    emptyHint_->setFixedSize(std::max(0, width), emptyHint_->heightForWidth(std::max(0, width)));
    emptyHint_->move(room.center() - emptyHint_->rect().center());
    emptyHint_->show();
}

void MainWindow::RegisterCommands() {
    route_->Register(Command::Exit, [this] { close(); });
    route_->Register(Command::ShowAbout, [this] { ShowAbout(); });
    route_->Register(Command::ShowParameters, [this] {
        parameterFrame_->show();
        parameterFrame_->raise();
        KeepFramesInSight();
    });
    route_->Register(Command::OpenOutsideChart, [this] { OpenOutsideChart(); });
    RegisterSelection();
    jobs_->RegisterCommands(*route_);
    history_->RegisterCommands(*route_);
    statistics_->RegisterCommands(*route_);
    results_->RegisterCommands(*route_);
    ballPanelControl_->RegisterCommands(*route_);
    verification_->RegisterCommands(*route_);
    chart_->RegisterCommands(*route_);
    slips_->RegisterCommands(*route_);
    slipTools_->RegisterCommands(*route_);
    wheel_->RegisterCommands(*route_);
    backtest_->RegisterCommands(*route_);
    upgrade_->RegisterCommands(*route_);
}

void MainWindow::Execute(Command command) {
    route_->Run(command);
}

void MainWindow::PlayCue(const QString& name) {
    cues_->Play(name);
}

bool MainWindow::TrayIconShown() const {
    return tray_ && tray_->isVisible();
}

void MainWindow::UpdateCaption() {
    setWindowTitle(ProgramCaption() +
                   QStringLiteral("--共有历史数据 %1 期").arg(workspace_.history.size()));
}

}  // namespace hd::app
