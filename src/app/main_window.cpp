#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>

#include "app/app_icon.h"
#include "app/history_controller.h"
#include "app/prompts.h"
#include "app/sound_cues.h"
#include "app/statistics_controller.h"
#include "app/window_port.h"
#include "store/file_names.h"
#include "ui/background_job.h"
#include "ui/ball_panel.h"
#include "ui/drag_frame.h"
#include "ui/history_model.h"
#include "ui/look.h"
#include "ui/picture_delegate.h"
#include "ui/statistics_model.h"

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

}  // namespace

Environment DesktopEnvironment(std::filesystem::path appDir, Prompts& prompts) {
    Environment env;
    env.appDir = std::move(appDir);
    env.prompts = &prompts;
    env.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    env.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return env;
}

MainWindow::MainWindow(Environment environment, QWidget* parent)
    : QMainWindow(parent), env_(std::move(environment)) {
    setObjectName(QStringLiteral("CPhd15x5"));
    settingsFile_ = files::In(env_.appDir, files::kSettingsFile);
    workspace_.appDir = env_.appDir;
    cues_ = new SoundCues(env_.appDir, this);
    port_ = std::make_unique<WindowPort>(this, *env_.prompts, *cues_);
    job_ = new ui::BackgroundJob(this);
    connect(job_, &ui::BackgroundJob::busyChanged, this, &MainWindow::OnJobBusy);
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
    history_ = new HistoryController(
        workspace_, *port_, *historyModel_, *historyView_, [this] { UpdateCaption(); }, this);
    statistics_ = new StatisticsController(
        workspace_, *port_, *job_, {formList_, statsModel_, progress_, panels_, omissionWindow_},
        this);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildViews() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("client"));
    setCentralWidget(central);

    historyModel_ = new ui::HistoryModel(workspace_.history, this);
    historyView_ = new QTableView(central);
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
    historyView_->viewport()->installEventFilter(this);
    const int historyWidths[] = {950, 2000};
    for (int c = 0; c < 17; ++c) {
        historyView_->setColumnWidth(c, TwipsToPixelsX(c < 2 ? historyWidths[c] : 300));
    }
    historyView_->setGeometry(ClientRect(45, 900, 3240, 12105));

    formList_ = new QListWidget(central);
    formList_->setObjectName(QStringLiteral("Listxm"));
    formList_->setFont(HeiTi(10.5));
    formList_->setStyleSheet(BackStyle("QListWidget", 0x00C8D2FF, 0x00000000));
    formList_->setGeometry(ClientRect(3330, 900, 2265, 9900));
    formList_->viewport()->installEventFilter(this);

    statsModel_ = new ui::StatisticsModel(this);
    statsView_ = new QTableView(central);
    statsView_->setObjectName(QStringLiteral("CPtjsj"));
    statsView_->setModel(statsModel_);
    statsView_->verticalHeader()->hide();
    statsView_->verticalHeader()->setDefaultSectionSize(TwipsToPixelsY(285));
    // Every row has the same height, so 400,000 rows cost the view nothing to lay out.
    statsView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    statsView_->setWordWrap(false);
    statsView_->horizontalHeader()->viewport()->installEventFilter(this);
    connect(statsView_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &MainWindow::OnStatisticsHeaderClick);
    statsView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    statsView_->setSelectionMode(QAbstractItemView::NoSelection);
    statsView_->setMouseTracking(true);
    statsView_->viewport()->installEventFilter(this);
    const int statsWidths[] = {300, 1900, 3600, 930, 930, 930, 930, 2000};
    for (int c = 0; c < 8; ++c) statsView_->setColumnWidth(c, TwipsToPixelsX(statsWidths[c]));
    statsView_->setColumnHidden(ui::StatisticsModel::OrderKeyColumn, true);
    statsView_->setGeometry(ClientRect(5625, 900, 8925, 10785));

    slipList_ = new QListWidget(central);
    slipList_->setObjectName(QStringLiteral("Listtzd"));
    slipList_->setFont(HeiTi(10.5));
    slipList_->setStyleSheet(BackStyle("QListWidget", 0x0080FFFF, 0x000000FF));
    slipList_->setGeometry(ClientRect(14700, 900, 5160, 4350));
    slipList_->viewport()->installEventFilter(this);

    slipView_ = new QTextEdit(central);
    slipView_->setObjectName(QStringLiteral("tzh"));
    slipView_->setReadOnly(true);
    slipView_->setGeometry(ClientRect(15450, 5280, 5160, 3645));
    slipView_->viewport()->installEventFilter(this);

    progress_ = new QProgressBar(central);
    progress_->setObjectName(QStringLiteral("jdt"));
    progress_->setTextVisible(false);
    progress_->setRange(0, 100);
    progress_->setGeometry(ClientRect(13320, 12240, 3465, 180));

    // A child of the window itself, not of the views: it stays usable while they are disabled.
    cancelJob_ = new QPushButton(Q("取消"), this);
    cancelJob_->setObjectName(QStringLiteral("cancelJob"));
    cancelJob_->setToolTip(Q("停止正在进行的统计（Esc）"));
    cancelJob_->hide();
    connect(cancelJob_, &QPushButton::clicked, this, &MainWindow::CancelJob);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), cancelJob_);
    connect(escape, &QShortcut::activated, this, &MainWindow::CancelJob);
}

void MainWindow::BuildParameterFrame() {
    parameterFrame_ = new ui::DragFrame(centralWidget());
    parameterFrame_->setObjectName(QStringLiteral("Frame1"));
    parameterFrame_->setFrameShape(QFrame::Box);
    parameterFrame_->setAutoFillBackground(true);
    parameterFrame_->setGeometry(ClientRect(3990, 4050, 4725, 1845));
    PlaceFrame(parameterFrame_, {3990, 4050});
    auto* caption = new QLabel(Q("参数设置"), parameterFrame_);
    caption->setFont(HeiTi(9));
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(ColorFromBgr(0x00FF0000).name()));
    caption->setGeometry(TwipRectToPixels(120, 20, 1500, 300));
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);

    showBallPanel_ = new QCheckBox(Q("显示号球盘"), parameterFrame_);
    showBallPanel_->setObjectName(QStringLiteral("Check1"));
    showBallPanel_->setGeometry(TwipRectToPixels(150, 330, 1500, 300));
    tooltipsOff_ = new QCheckBox(Q("关闭功能提示"), parameterFrame_);
    tooltipsOff_->setObjectName(QStringLiteral("Check3"));
    tooltipsOff_->setGeometry(TwipRectToPixels(1650, 330, 1560, 300));
    soundOff_ = new QCheckBox(Q("关闭声音提示"), parameterFrame_);
    soundOff_->setObjectName(QStringLiteral("Check4"));
    soundOff_->setGeometry(TwipRectToPixels(3200, 330, 1500, 300));

    auto* label = new QLabel(Q("欲出指数统计近      次遗漏"), parameterFrame_);
    label->setFont(HeiTi(12));
    label->setGeometry(TwipRectToPixels(150, 780, 3400, 420));
    omissionWindow_ = new QLineEdit(Q("1"), parameterFrame_);
    omissionWindow_->setObjectName(QStringLiteral("Text3"));
    omissionWindow_->setFont(HeiTi(12, true));
    omissionWindow_->setAlignment(Qt::AlignCenter);
    omissionWindow_->setStyleSheet(BackStyle("QLineEdit", 0x00C0FFFF, 0x000000FF));
    omissionWindow_->setGeometry(TwipRectToPixels(1800, 760, 650, 420));
    omissionWindow_->installEventFilter(this);

    auto* regroup = new QPushButton(Q("随机分组"), parameterFrame_);
    regroup->setObjectName(QStringLiteral("Command3_0"));
    regroup->setGeometry(TwipRectToPixels(150, 1320, 1500, 400));
    parameterFrame_->hide();

    connect(showBallPanel_, &QCheckBox::toggled, this,
            [this](bool on) { ballFrame_->setVisible(on); });
    connect(tooltipsOff_, &QCheckBox::toggled, this, &MainWindow::OnTooltipSwitch);
    connect(soundOff_, &QCheckBox::toggled, this, [this](bool on) { cues_->SetMuted(on); });
    connect(regroup, &QPushButton::clicked, this, [this] { history_->Regroup(); });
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
        for (const MenuLine& line : lines) {
            if (Q(line.caption) == QStringLiteral("-")) {
                menu->addSeparator();
            } else if (!line.subMenu.empty()) {
                self(menu->addMenu(Q(line.caption)), line.subMenu, self);
            } else {
                QAction* action = menu->addAction(Q(line.caption));
                if (line.objectName) action->setObjectName(Q(line.objectName));
                const Command command = *line.command;
                connect(action, &QAction::triggered, this, [this, command] { Execute(command); });
            }
        }
    };
    for (const MenuTitle& title : MenuBarTable()) {
        addLines(menuBar()->addMenu(Q(title.caption)), title.lines, addLines);
    }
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
        if (button.tooltip) {
            action->setToolTip(Q(button.tooltip));
        } else {
            untippedButton_ = toolbar_->widgetForAction(action);
            untippedButton_->installEventFilter(this);
        }
        const Command command = *button.command;
        connect(action, &QAction::triggered, this, [this, command] { Execute(command); });
    }
}

void MainWindow::BuildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setFixedHeight(TwipsToPixelsY(465));
    const int widths[] = {5580, 5540, 9000};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        if (i < 3) panels_[i]->setFixedWidth(TwipsToPixelsX(widths[i]));
        statusBar()->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
    panels_[3]->setText(Q("彩市有风险，请谨慎加入！！！"));
    panels_[3]->setToolTip(panels_[3]->text());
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

void MainWindow::Execute(Command command) {
    switch (command) {
        case Command::Exit:
            close();
            return;
        case Command::ShowParameters:
            parameterFrame_->show();
            parameterFrame_->raise();
            return;
        case Command::RunStatistics:
            statistics_->RunStatistics();
            return;
        case Command::SelectAllRows:
        case Command::InvertRows:
        case Command::ClearUnselectedRows:
            SelectRows(command);
            return;
        // Commands of the slips, the verification and the downloads arrive with their modules;
        // until then their entries do nothing.
        case Command::UpdateResults:
        case Command::Verify:
        case Command::MakeSlips:
        case Command::SelectAllSlips:
        case Command::InvertSlips:
        case Command::ClearUnselectedSlips:
        case Command::OptimiseSlips:
        case Command::PrizeCheck:
        case Command::VisitSite:
        case Command::OnlineUpgrade:
            return;
    }
}

void MainWindow::PlayCue(const QString& name) {
    cues_->Play(name);
}

bool MainWindow::TrayIconShown() const {
    return tray_ && tray_->isVisible();
}

void MainWindow::UpdateCaption() {
    setWindowTitle(QStringLiteral("华东15选5遥峰数谱 V%1--共有历史数据 %2 期")
                       .arg(QStringLiteral(HD_VERSION))
                       .arg(workspace_.history.size()));
}

}  // namespace hd::app
