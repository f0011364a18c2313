// The settings the window shows: put on its controls and its place at start, read off them at
// shutdown.
#pragma once

#include "store/settings.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QWidget;

namespace hd::ui {
class BallPanel;
}

namespace hd::app {

class FramePlaces;

struct SettingsViews {
    QMainWindow* window = nullptr;
    ui::BallPanel* ballPanel = nullptr;
    QListWidget* formList = nullptr;      // Listxm
    QCheckBox* showBallPanel = nullptr;   // Check1
    QCheckBox* tooltipsOff = nullptr;     // Check3
    QCheckBox* soundOff = nullptr;        // Check4
    QLineEdit* omissionWindow = nullptr;  // Text3
    QWidget* parameterFrame = nullptr;    // Frame1
    QWidget* ballFrame = nullptr;         // Frame3
    QWidget* chartFrame = nullptr;        // frameZST
};

class WindowSettings {
  public:
    WindowSettings(SettingsViews views, FramePlaces& places) : views_(views), places_(places) {}

    // The switches, N, the sort button's caption and the frames' places. Setting a check box
    // runs its effect, as a click would.
    void Restore(const StartSettings& settings);
    // The window's place and how it shows (maximized when nothing is stored).
    void RestoreWindow(const StartSettings& settings);
    ShutdownSettings Collect() const;

  private:
    SettingsViews views_;
    FramePlaces& places_;
};

}  // namespace hd::app
