// The main window CPhd15x5: it builds its views, menus and toolbar, makes the controllers that
// carry out the commands and wires the two together. Every command goes through the one route
// (app/command_route.h) to the controller that owns it.
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <memory>

#include "app/commands.h"
#include "app/environment.h"
#include "app/frame_places.h"
#include "app/window_views.h"
#include "workspace/workspace.h"

namespace hd::app {

class CommandRoute;
class JobPresenter;
class SoundCues;
class WindowPort;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(Environment environment, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Takes the data folder for this window, before Start. When another window has it, the user
    // chooses: leave (false), or open without keeping settings and view state at shutdown.
    bool ClaimDataFolder();
    // False in a window that opened on a folder another window has.
    bool KeepsSettings() const;
    // The start sequence. False when the user gave no name: the program ends at once.
    bool Start();

    // Runs the command as its menu line would.
    void Execute(Command command);
    // The commands' one route; tests watch it.
    CommandRoute& Route() { return *route_; }
    void PlayCue(const QString& name);
    SoundCues& Cues() { return *cues_; }

    // The draw history every command reads, oldest first.
    const History& Draws() const { return workspace_.history; }
    const std::filesystem::path& AppDir() const { return env_.appDir; }
    QMenu* RightClickMenu() const { return views_.rightMenu; }
    bool TrayIconShown() const;
    // A left click on the tray icon: restore a minimized window, minimize a shown one.
    void OnTrayLeftClick();
    // Manual entry of the next draw (a right click on the number column of the history grid).
    void EnterDrawByHand();
    // A job is running. Most make the window wait, disabled but for the Cancel button beside
    // the progress bar; a large saved view is read while the window is used.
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
    struct Controllers;

    void BuildMenus();
    void BuildToolbar();
    void AddWindowShortcuts();
    void BuildViews();
    void BuildStatisticsPane(QWidget* pane, int gap);
    void BuildSlipPanes();
    void BuildParameterFrame();
    void BuildBallFrame();
    void BuildChartFrame();
    void BuildStatusBar();
    void ApplyDesignTooltips();
    void SetTabOrder();
    void MakeControllers();
    void MakeWindowControllers();
    void RegisterCommands();
    void WireInputs();

    Environment env_;
    Workspace workspace_;  // the data folder and its draws; the history grid shows them
    SoundCues* cues_ = nullptr;
    std::unique_ptr<WindowPort> port_;
    CommandRoute* route_ = nullptr;
    JobPresenter* jobs_ = nullptr;
    FramePlaces places_;
    WindowViews views_;
    std::unique_ptr<Controllers> controllers_;
};

}  // namespace hd::app
