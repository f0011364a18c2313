// The main window CPhd15x5: its views, menus and toolbar, the start and shutdown sequences, the
// resize layout, the tray icon and the mouse behaviour of its grids and frames.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/commands.h"
#include "app/folder_lock.h"
#include "net/program_start.h"
#include "stats/form.h"
#include "stats/run.h"
#include "store/history.h"
#include "store/settings.h"
#include "store/view_state.h"
#include "workspace/workspace.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QSplitter;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QSystemTrayIcon;
class QTableView;
class QTextEdit;
class QPushButton;
class QToolBar;

namespace hd::ui {
class BallPanel;
class DragFrame;
class FormList;
class GridView;
class HistoryModel;
class StatisticsModel;
class StatusPanel;
}  // namespace hd::ui

namespace hd::app {

class Prompts;
class SoundCues;
class ChartController;
class CommandRoute;
class BallPanelController;
class HistoryController;
class JobPresenter;
class StatisticsController;
class ResultsController;
class UpgradeController;
class VerificationController;
class SlipController;
class SlipToolsController;
class WheelController;
class BacktestController;
class FolderWatch;
class ViewPanels;
class WindowPort;

// What the window needs from its surroundings; tests replace the parts that reach outside.
struct Environment {
    std::filesystem::path appDir;
    Prompts* prompts = nullptr;
    std::function<bool()> trayAvailable;       // a notification area to put an icon in
    std::function<void(const QUrl&)> openUrl;  // the user's browser
    std::filesystem::path programFile;         // the running program; empty: hd15x5 in appDir
    ProgramLauncher startProgram;              // starts the updater after an online upgrade
};
Environment DesktopEnvironment(std::filesystem::path appDir, Prompts& prompts);

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(Environment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start sequence. False when the user gave no name: the program ends at once.
    bool Start();
    // Takes the data folder for this window, before Start. When another window has it, the user
    // chooses: leave (false), or open without keeping settings and view state at shutdown.
    bool ClaimDataFolder();
    // False in a window that opened on a folder another window has.
    bool KeepsSettings() const { return keepsSettings_; }

    // Runs the command as its menu line would.
    void Execute(Command command);
    // The commands' one route; tests watch it.
    CommandRoute& Route() { return *route_; }
    void PlayCue(const QString& name);
    SoundCues& Cues() { return *cues_; }

    // The draw history every command reads, oldest first.
    const History& Draws() const { return workspace_.history; }
    const std::filesystem::path& AppDir() const { return env_.appDir; }
    QMenu* RightClickMenu() const { return rightMenu_; }
    bool TrayIconShown() const;
    // A left click on the tray icon: restore a minimized window, minimize a shown one.
    void OnTrayLeftClick();
    // Manual entry of the next draw (a right click on the number column of the history grid).
    void EnterDrawByHand();
    // A statistics run or a detail view is being made; the window is disabled meanwhile, all
    // but the Cancel button beside the progress bar.
    bool Busy() const;
    // Stops the running job; its result is dropped.
    void CancelJob();
    // Writes the view-state file now, as the shutdown does.
    WriteResult SaveView();
    // The saved view is still being read (a large one is read after the window shows).
    bool ViewLoading() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildViews();
    void BuildParameterFrame();
    void FitOmissionWindow();
    void BuildBallFrame();
    void BuildChartFrame();
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void ApplyDesignTooltips();
    void ClearTooltips();
    void SetTabOrder();
    void AddWindowShortcuts();
    void RegisterCommands();
    void ShowAbout();

    // Start steps.
    bool AskUserName();
    void RestoreSettings(const StartSettings& settings);
    void FillFormList(long long selectedIndex);
    void LoadData(const StartSettings& settings);  // 读入数据
    void ShowView(const ViewState& view);
    void ShowSlipNames(const std::vector<std::string>& names);
    // Takes in what another program changed in the store or the slip list, and says so.
    void FollowOutsideChanges();
    // A large saved view: its head now, its rows read on the worker while the window is used.
    void LoadViewInBackground(const ViewState& head);
    void AddTrayIcon();
    void RestoreWindow(const StartSettings& settings);

    // Shutdown steps.
    ShutdownSettings CollectShutdownSettings() const;
    ViewState CollectViewHead() const;

    // Condition selection on the statistics grid.
    void RegisterSelection();
    void SelectRows(Command command);
    void OnStatisticsHeaderClick(int column);
    void ShowFormOfRow(int row);
    void LoadRowIntoBallPanel(int row);

    void ApplyLayout();
    // The panes' widths and heights for the present size (the user's own borders kept).
    void DistributePanes();
    void PlaceHistoryView();
    void LayoutStatusPanels();
    void FitLegendColumn();
    void KeepFramesInSight();
    int HistoryNarrowWidth() const;
    int HistoryWideWidth() const;
    void UpdateEmptyHint();
    void OpenOutsideChart();
    void OnTooltipSwitch(bool off);
    void OnOmissionWindowEdited();
    void OnHistoryHover(const QPoint& at);
    void UpdateCaption();
    void SetHistoryWide(bool wide);
    FramePosition SavedPosition(const QWidget* frame) const;
    void PlaceFrame(QWidget* frame, const FramePosition& position);

    Environment env_;
    std::unique_ptr<FolderLock> folderLock_;  // held for the window's life
    FolderWatch* folderWatch_ = nullptr;
    bool keepsSettings_ = true;
    std::filesystem::path settingsFile_;
    std::chrono::system_clock::time_point startTime_;
    std::string userName_;
    Workspace workspace_;  // the data folder and its draws; the history grid shows them
    std::unique_ptr<WindowPort> port_;
    CommandRoute* route_ = nullptr;
    HistoryController* history_ = nullptr;
    StatisticsController* statistics_ = nullptr;
    ResultsController* results_ = nullptr;
    UpgradeController* upgrade_ = nullptr;
    BallPanelController* ballPanelControl_ = nullptr;
    VerificationController* verification_ = nullptr;
    ChartController* chart_ = nullptr;
    SlipController* slips_ = nullptr;
    SlipToolsController* slipTools_ = nullptr;
    WheelController* wheel_ = nullptr;
    BacktestController* backtest_ = nullptr;
    bool built_ = false;  // every view exists: events may be looked at
    bool started_ = false;
    int lastWindowState_ = 0;   // 0 normal or 2 maximized, after the last resize
    bool historyWide_ = false;  // widened by the hover over a recent period
    // Pane sizes the user chose by dragging a border; 0 until then.
    int userFormListWidth_ = 0;
    int userSlipPaneWidth_ = 0;
    int userSlipListHeight_ = 0;
    // The rows of a large saved view are being read; the file is left alone at shutdown unless
    // the grid got other rows meanwhile.
    bool viewLoading_ = false;
    bool viewReplaced_ = false;
    std::string chartHost_;
    // Places restored in twips, kept so an unmoved frame or window saves exactly what it read
    // rather than a value rounded through pixels.
    std::map<const QWidget*, std::pair<QPoint, FramePosition>> placedFrames_;
    std::optional<std::pair<QRect, TwipRect>> placedWindow_;

    SoundCues* cues_ = nullptr;
    ui::HistoryModel* historyModel_ = nullptr;
    ui::StatisticsModel* statsModel_ = nullptr;
    JobPresenter* jobs_ = nullptr;

    ViewPanels* viewPanels_ = nullptr;

    QToolBar* toolbar_ = nullptr;
    QWidget* untippedButton_ = nullptr;  // "参数" has no tooltip, not even its caption
    QWidget* historySlot_ = nullptr;     // the history grid's place; wide, the grid overlaps
    ui::GridView* historyView_ = nullptr;
    QSplitter* panes_ = nullptr;      // form list | statistics grid | slips
    QSplitter* slipPanes_ = nullptr;  // slip list over slip view
    ui::FormList* formList_ = nullptr;
    ui::GridView* statsView_ = nullptr;
    QLabel* emptyHint_ = nullptr;  // on the statistics grid while there are no draws
    QListWidget* slipList_ = nullptr;
    QTextEdit* slipView_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QWidget* cancelSlot_ = nullptr;  // room beside the progress bar for the Cancel button
    QPushButton* cancelJob_ = nullptr;
    QWidget* panelRow_ = nullptr;
    std::array<ui::StatusPanel*, 4> panels_{};

    ui::DragFrame* parameterFrame_ = nullptr;  // Frame1
    QCheckBox* showBallPanel_ = nullptr;       // Check1
    QCheckBox* tooltipsOff_ = nullptr;         // Check3
    QCheckBox* soundOff_ = nullptr;            // Check4
    QLineEdit* omissionWindow_ = nullptr;      // Text3
    ui::DragFrame* ballFrame_ = nullptr;       // Frame3
    ui::BallPanel* ballPanel_ = nullptr;
    QWidget* chartFrame_ = nullptr;       // frameZST
    ui::DragFrame* chartArea_ = nullptr;  // Frame4

    QMenu* rightMenu_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
};

}  // namespace hd::app
