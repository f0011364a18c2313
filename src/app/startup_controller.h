// The window's start: claiming the data folder, then the start sequence and 读入数据 (folders,
// the user's name, settings, the history, the saved view, the random orderings, the tray icon,
// the window's place), after which the layout, the shutdown and the following of other
// programs' changes are on.
#pragma once

#include <QObject>
#include <memory>

#include "app/environment.h"

class QLabel;
class QMainWindow;
class QProgressBar;

namespace hd {
class UserPort;
struct StartSettings;
}  // namespace hd

namespace hd::ui {
class BallPanel;
class FormList;
class HistoryModel;
}  // namespace hd::ui

namespace hd::app {

class FolderLock;
class HistoryController;
class OutsideChangesController;
class PaneLayout;
class ShutdownController;
class SlipController;
class TrayIcon;
class ViewStateController;
class WindowSettings;

struct StartViews {
    QMainWindow* window = nullptr;
    ui::FormList* formList = nullptr;  // Listxm
    ui::HistoryModel* historyModel = nullptr;
    ui::BallPanel* ballPanel = nullptr;
    QProgressBar* progress = nullptr;  // jdt
    QLabel* elapsed = nullptr;         // status panel 1
};

struct StartParts {
    HistoryController& history;
    ViewStateController& view;
    SlipController& slips;
    WindowSettings& settings;
    PaneLayout& layout;
    OutsideChangesController& outside;
    TrayIcon& tray;
    ShutdownController& shutdown;
};

class StartupController : public QObject {
    Q_OBJECT
  public:
    StartupController(const Environment& env, UserPort& port, StartViews views, StartParts parts,
                      QObject* parent = nullptr);
    ~StartupController() override;

    // Takes the data folder for this window, before Start. When another window has it, the user
    // chooses: leave (false), or open without keeping settings and view state at shutdown.
    bool ClaimDataFolder();
    // False in a window that opened on a folder another window has.
    bool KeepsSettings() const { return keepsSettings_; }
    // The start sequence. False when the user gave no name: the program ends at once.
    bool Start();

  private:
    bool AskUserName();
    void FillFormList(long long selectedIndex);
    void LoadData(const StartSettings& settings);  // 读入数据

    const Environment& env_;
    UserPort& port_;
    StartViews views_;
    StartParts parts_;
    std::unique_ptr<FolderLock> folderLock_;  // held for the window's life
    bool keepsSettings_ = true;
};

}  // namespace hd::app
