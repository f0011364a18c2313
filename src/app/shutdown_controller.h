// The shutdown sequence: a job the window waits for is stopped first and the window closes once
// it has; then every setting, the window's place and the view-state file are written, the
// scratch file goes and the tray icon too. What could not be kept is said.
#pragma once

#include <QObject>
#include <QStringList>
#include <filesystem>

class QCloseEvent;
class QWidget;

namespace hd::app {

class JobPresenter;
class OutsideChangesController;
class PaneLayout;
class Prompts;
class TrayIcon;
class ViewStateController;
class WindowSettings;

struct ShutdownParts {
    JobPresenter& jobs;
    ViewStateController& view;
    WindowSettings& settings;
    PaneLayout& layout;
    OutsideChangesController& outside;
    TrayIcon& tray;
};

class ShutdownController : public QObject {
    Q_OBJECT
  public:
    ShutdownController(QWidget& window, Prompts& prompts, std::filesystem::path appDir,
                       ShutdownParts parts, QObject* parent = nullptr);

    // From the end of the start on a close runs the shutdown. A window that does not keep the
    // settings (another window has the folder) writes neither them nor the view state.
    void Arm(bool keepsSettings);
    // The window's close: accepted, or put off until the job the window waits for has stopped.
    void OnClose(QCloseEvent& event);

  private:
    // Writes the settings and the view state; the failures' texts.
    QStringList KeepSettings(bool viewUnread);

    QWidget& window_;
    Prompts& prompts_;
    std::filesystem::path appDir_;
    ShutdownParts parts_;
    bool armed_ = false;
    bool keepsSettings_ = true;
};

}  // namespace hd::app
