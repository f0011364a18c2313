// The program's icon in the notification area, where the desktop has one: a left click restores
// a minimized window or minimizes a shown one; the right button brings up the right-click menu.
#pragma once

#include <QObject>
#include <functional>

class QMainWindow;
class QMenu;
class QSystemTrayIcon;

namespace hd::app {

class TrayIcon : public QObject {
    Q_OBJECT
  public:
    // `wasMaximized` tells how a minimized window comes back.
    TrayIcon(QMainWindow& window, QMenu& menu, std::function<bool()> wasMaximized,
             QObject* parent = nullptr);

    // Puts the icon up where `available` finds a notification area.
    void Add(const std::function<bool()>& available);
    bool Shown() const;
    void Hide();
    void OnLeftClick();

  private:
    QMainWindow& window_;
    QMenu& menu_;
    std::function<bool()> wasMaximized_;
    QSystemTrayIcon* icon_ = nullptr;
};

}  // namespace hd::app
