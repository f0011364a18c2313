/*
 * Assembles the main window: the views first, then the controllers that work on them, then the
 * commands and inputs that reach those controllers. An input names a command, and the route runs
 * the handler registered for it; the controllers share the workspace, the port and the job
 * presenter. Public calls and Qt events are passed on, either through the route or straight to the
 * object concerned. The order of construction matters, since controllers are given references to
 * views and to earlier controllers. Where one needs a controller made later, it gets a lambda that
 * looks it up through controllers_ when called.
 */
#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>

#include "app/about_box.h"
#include "app/app_icon.h"
#include "app/backtest_controller.h"
#include "app/ball_panel_controller.h"
#include "app/chart_controller.h"
#include "app/command_route.h"
#include "app/grid_input.h"
#include "app/history_controller.h"
#include "app/job_presenter.h"
#include "app/outside_changes_controller.h"
#include "app/pane_layout.h"
#include "app/parameter_controller.h"
#include "app/prompts.h"
#include "app/results_controller.h"
#include "app/selection_controller.h"
#include "app/shutdown_controller.h"
#include "app/slip_controller.h"
#include "app/slip_tools_controller.h"
#include "app/sound_cues.h"
#include "app/startup_controller.h"
#include "app/statistics_controller.h"
#include "app/tray_icon.h"
#include "app/upgrade_controller.h"
#include "app/verification_controller.h"
#include "app/view_panels.h"
#include "app/view_state_controller.h"
#include "app/wheel_controller.h"
#include "app/window_port.h"
#include "app/window_settings.h"
#include "ui/ball_panel.h"
#include "ui/drag_frame.h"
#include "ui/form_list.h"
#include "ui/grid_view.h"
#include "ui/look.h"
#include "ui/statistics_model.h"
#include "ui/status_panel.h"

namespace hd::app {

namespace {

// The window's least size, in pixels: room for every pane at its minimum and a few rows.
constexpr QSize kWindowMinimum(760, 480);

}  // namespace

// The controllers, each a child of the window.
struct MainWindow::Controllers {
    // Each pointer is null until MakeControllers or MakeWindowControllers fills it, so code that
    // can run during construction has to test it first, as the resize and state change handlers
    // do.
    ViewPanels* viewPanels = nullptr;
    HistoryController* history = nullptr;
    StatisticsController* statistics = nullptr;
    ResultsController* results = nullptr;
    BallPanelController* ballPanel = nullptr;
    VerificationController* verification = nullptr;
    ChartController* chart = nullptr;
    SlipController* slips = nullptr;
    SlipToolsController* slipTools = nullptr;
    WheelController* wheel = nullptr;
    BacktestController* backtest = nullptr;
    UpgradeController* upgrade = nullptr;
    SelectionController* selection = nullptr;
    ParameterController* parameters = nullptr;
    PaneLayout* layout = nullptr;
    TrayIcon* tray = nullptr;
    ViewStateController* viewState = nullptr;
    OutsideChangesController* outside = nullptr;
    ShutdownController* shutdown = nullptr;
    StartupController* startup = nullptr;
    // Not a child of the window like the others, so it is owned here and goes with this struct.
    std::unique_ptr<WindowSettings> settings;
};

MainWindow::MainWindow(Environment environment, QWidget* parent)
    : QMainWindow(parent),
      env_(std::move(environment)),
      controllers_(std::make_unique<Controllers>()) {
    setObjectName(QStringLiteral("CPhd15x5"));
    // The environment parameter has been moved from by now, so env_ is the one to read from here
    // on.
    workspace_.appDir = env_.appDir;
    cues_ = new SoundCues(env_.appDir, this);
    // Comes after the cues, which it is given, and before the controllers, which are given the
    // port.
    port_ = std::make_unique<WindowPort>(this, *env_.prompts, *cues_, env_.openUrl);
    // Needed before the menus and toolbar, because these name their commands while they are being
    // built.
    route_ = new CommandRoute(this);
    setWindowIcon(AppIcon());
    resize(ui::TwipsToPixelsX(22800), ui::TwipsToPixelsY(13620));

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
    // expandedTo takes the larger value in each direction, so a hint of 800 by 400 would give 800
    // by 480. It is worked out after the views are built, so that the hint counts them.
    setMinimumSize(minimumSizeHint().expandedTo(kWindowMinimum));

    // MakeWindowControllers dereferences the history and slip controllers, so it has to run
    // second. Registration calls into the controllers and therefore follows both.
    MakeControllers();
    MakeWindowControllers();
    RegisterCommands();
    WireInputs();
}

// Left to Qt, the presenter would be deleted as a child by a base class destructor, after
// workspace_, port_ and the other members are gone. Deleting it here also takes it off the
// window's list of children, so it is not deleted twice.
MainWindow::~MainWindow() {
    // The running job stops before the views and models it reads go.
    delete jobs_;
}

// The order is fixed by what the constructors take: the job presenter comes before the controllers
// that run jobs, and the slip controller before the slip tools and the wheel. The view panels come
// early because their pointer is copied into several view lists, and would be copied as null if
// made later.
void MainWindow::MakeControllers() {
    Controllers& c = *controllers_;
    const WindowViews& v = views_;
    // The second entry lists the parts disabled while a job makes the window wait. The Cancel
    // button must not lie inside any of them, since disabling a widget in Qt disables its children
    // too.
    jobs_ = new JobPresenter(*port_,
                             {this,
                              {centralWidget(), menuBar(), v.toolbar},
                              v.progress,
                              v.panels[0],
                              v.cancelJob,
                              v.cancelSlot,
                              v.statistics},
                             this);
    c.viewPanels = new ViewPanels(*v.statsModel, *v.panels[1], *v.panels[2], this);
    c.history = new HistoryController(workspace_, *port_,
                                      {v.historyModel, v.history, this, v.emptyHint}, this);
    c.statistics = new StatisticsController(
        workspace_, *port_, *jobs_,
        {v.formList, v.statsModel, v.panels[0], c.viewPanels, v.omissionWindow}, this);
    c.results = new ResultsController(
        workspace_, *port_, *jobs_, {this, v.panels[0]},
        // The new draws stand out in yellow with their numbers and balls shown, and the grid
        // opens wide so that the number columns are in sight.
        [this](std::size_t added) {
            // The layout is still null when this lambda is made, so it is looked up at the call
            // instead of being captured.
            controllers_->history->ShowAdded(added);
            controllers_->layout->SetHistoryWide(true);
        },
        this);
    c.ballPanel = new BallPanelController(
        workspace_, *port_, {v.ballPanel, v.statsModel, v.statistics, c.viewPanels}, this);
    c.verification = new VerificationController(workspace_, *port_, *jobs_, *v.statsModel, this);
    c.chart = new ChartController(*port_, {v.chartFrame, v.chartArea, v.statsModel}, this);
    // The rows and the own pick are handed over as functions, so each use reads the present state
    // of the statistics grid and the ball panel, not the state at construction.
    c.slips = new SlipController(
        workspace_, *port_, *jobs_, {v.slipList, v.slipView, v.panels[0]},
        {[this]() -> const std::vector<StatisticsRow>& { return views_.statsModel->Rows(); },
         [this]() -> std::optional<OwnPick> {
             // With the box unchecked there is no own pick, whatever the panel's state holds. The
             // wheel further down reads the panel without this test.
             if (!views_.showBallPanel->isChecked()) return std::nullopt;
             return OwnPickFromPanel(views_.ballPanel->State());
         }},
        this);
    c.slipTools = new SlipToolsController(workspace_, *port_, *jobs_, *c.slips, this);
    c.wheel = new WheelController(
        workspace_, *port_, *jobs_, *c.slips,
        [this] { return OwnPickFromPanel(views_.ballPanel->State()); }, this);
    c.backtest = new BacktestController(workspace_, *port_, *jobs_,
                                        {this, v.panels[0], v.omissionWindow}, this);
    // The close is queued, so it runs from the event loop once the upgrade controller's call has
    // returned, not in the middle of it.
    c.upgrade = new UpgradeController(
        UpgradeSetupFor(env_.appDir, env_.programFile, env_.startProgram), *port_, *jobs_,
        [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }, this);
    c.selection = new SelectionController(*port_,
                                          {v.statsModel, v.statistics, v.formList, v.ballPanel,
                                           v.showBallPanel, v.panels[1], c.viewPanels},
                                          this);
    // The callback at the end uses the layout, which does not exist until MakeWindowControllers
    // runs, so this constructor must not call it.
    c.parameters = new ParameterController(
        env_.appDir, *port_, *cues_,
        {v.parameterFrame,
         v.showBallPanel,
         v.tooltipsOff,
         v.soundOff,
         v.omissionWindow,
         v.ballFrame,
         {v.history, v.formList, v.statistics, v.slipList, v.slipView, v.parameterFrame,
          v.ballFrame, v.chartArea}},
        [this] { controllers_->layout->KeepFramesInSight(); }, this);
}

// Later controllers take references to earlier ones, which fixes the order: the shutdown needs
// view state, settings, layout, outside changes and tray, and the startup needs the shutdown as
// well.
void MainWindow::MakeWindowControllers() {
    Controllers& c = *controllers_;
    const WindowViews& v = views_;
    // The layout and the tray each ask the other something, so both do it through a lambda.
    // TrayIconShown dereferences the tray, which is null at this point, so the layout may ask only
    // once the tray is made.
    c.layout = new PaneLayout(
        *port_,
        {this,
         v.historySlot,
         v.history,
         v.panes,
         v.slipPanes,
         v.formList,
         v.statistics,
         v.slipList,
         v.slipView,
         v.panelRow,
         v.panels,
         {v.parameterFrame, v.ballFrame, v.chartFrame}},
        [this] { return TrayIconShown(); }, this);
    c.tray = new TrayIcon(
        *this, *v.rightMenu, [this] { return controllers_->layout->WasMaximized(); }, this);
    c.viewState =
        new ViewStateController(workspace_, *port_, *jobs_, *c.slips,
                                {v.statsModel, c.viewPanels, v.panels[1], v.panels[2]}, this);
    c.outside =
        new OutsideChangesController(workspace_, *jobs_, *c.history, *c.slips, *v.panels[0], this);
    c.settings = std::make_unique<WindowSettings>(
        SettingsViews{this, v.ballPanel, v.formList, v.showBallPanel, v.tooltipsOff, v.soundOff,
                      v.omissionWindow, v.parameterFrame, v.ballFrame, v.chartFrame},
        places_);
    c.shutdown = new ShutdownController(
        *this, *env_.prompts, env_.appDir,
        {*jobs_, *c.viewState, *c.settings, *c.layout, *c.outside, *c.tray}, this);
    c.startup = new StartupController(
        env_, *port_, {this, v.formList, v.historyModel, v.ballPanel, v.progress, v.panels[0]},
        {*c.history, *c.viewState, *c.slips, *c.settings, *c.layout, *c.outside, *c.tray,
         *c.shutdown},
        this);
}

void MainWindow::RegisterCommands() {
    const Controllers& c = *controllers_;
    // Exit closes the window like any other close, so it passes through closeEvent and the
    // shutdown controller.
    route_->Register(Command::Exit, [this] { close(); });
    route_->Register(Command::ShowAbout, [this] { ShowAbout(*env_.prompts, this, env_.appDir); });
    jobs_->RegisterCommands(*route_);
    c.history->RegisterCommands(*route_);
    c.statistics->RegisterCommands(*route_);
    c.results->RegisterCommands(*route_);
    c.ballPanel->RegisterCommands(*route_);
    c.verification->RegisterCommands(*route_);
    c.chart->RegisterCommands(*route_);
    c.slips->RegisterCommands(*route_);
    c.slipTools->RegisterCommands(*route_);
    c.wheel->RegisterCommands(*route_);
    c.backtest->RegisterCommands(*route_);
    c.upgrade->RegisterCommands(*route_);
    c.selection->RegisterCommands(*route_);
    c.parameters->RegisterCommands(*route_);
}

void MainWindow::WireInputs() {
    const WindowViews& v = views_;
    // The menus, the toolbar and the window's keys named their commands as they were built.
    new GridInput(*route_,
                  {v.history, v.statistics, v.formList, v.slipList, v.slipView, v.rightMenu}, this);
    // The position of the clicked ball travels in the command's row argument, so a handler of
    // ClickBall has to read row as a place on the panel.
    connect(v.ballPanel, &ui::BallPanel::numberClicked, this,
            [this](int position) { route_->Run(Command::ClickBall, {.row = position}); });
    for (const PanelButton& entry : BallPanelButtons()) {
        auto* button = v.ballFrame->findChild<QPushButton*>(ui::Q(entry.objectName));
        // findChild gives null when the ball frame has no button of that name; the entry is
        // skipped and the others are still connected.
        if (!button) continue;
        // Copied out because the lambda outlives the loop, while entry is only a reference into
        // the list being walked.
        const Command command = entry.command;
        connect(button, &QPushButton::clicked, this, [this, command] { route_->Run(command); });
    }
    connect(v.regroup, &QPushButton::clicked, this, [this] { route_->Run(Command::Regroup); });
}

// The program calls this before Start and ends with exit code 0 if either returns false.
bool MainWindow::ClaimDataFolder() {
    return controllers_->startup->ClaimDataFolder();
}

bool MainWindow::KeepsSettings() const {
    return controllers_->startup->KeepsSettings();
}

bool MainWindow::Start() {
    return controllers_->startup->Start();
}

void MainWindow::Execute(Command command) {
    route_->Run(command);
}

void MainWindow::PlayCue(const QString& name) {
    cues_->Play(name);
}

bool MainWindow::TrayIconShown() const {
    return controllers_->tray->Shown();
}

void MainWindow::OnTrayLeftClick() {
    controllers_->tray->OnLeftClick();
}

// Takes the route instead of calling the history controller, so that whatever watches the route
// sees this entry as well.
void MainWindow::EnterDrawByHand() {
    route_->Run(Command::EnterDrawByHand);
}

bool MainWindow::Busy() const {
    return jobs_->Busy();
}

// The command ends in JobPresenter::Cancel, which only asks the job to stop, so Busy may still be
// true when this returns.
void MainWindow::CancelJob() {
    route_->Run(Command::CancelJob);
}

WriteResult MainWindow::SaveView() {
    return controllers_->viewState->Save();
}

bool MainWindow::ViewLoading() const {
    return controllers_->viewState->Loading();
}

// The base handler is not called, so the answer is whatever OnClose leaves in the event: Qt goes
// on with the close unless the event is ignored.
void MainWindow::closeEvent(QCloseEvent* event) {
    controllers_->shutdown->OnClose(*event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // An event that arrives before MakeWindowControllers has made the layout is left to the base
    // class alone.
    if (controllers_->layout) controllers_->layout->Apply();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Maximizing, minimizing and restoring are reported as a state change, and the panes are laid
    // out again for each. Other kinds of change need no new layout.
    if (event->type() == QEvent::WindowStateChange && controllers_->layout) {
        controllers_->layout->Apply();
    }
}

// Returning true ends the event here, before the button sees it. Everything else gets false and
// goes on to the watched object.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // "参数" shows no tooltip, not even its caption.
    return watched == views_.untippedButton && event->type() == QEvent::ToolTip;
}

}  // namespace hd::app
