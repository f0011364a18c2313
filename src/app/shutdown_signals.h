// SIGTERM, SIGINT and SIGHUP end the program through the window's own shutdown, so its settings
// and view state are kept. The handler only writes a byte to a socket; the GUI thread reads it
// and closes the window there.
#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QTimer;
class QWidget;

namespace hd::app {

class ShutdownSignals : public QObject {
    Q_OBJECT
  public:
    // Catches the signals until destroyed, then restores what was there before. One at a time:
    // a second object while one lives catches nothing.
    explicit ShutdownSignals(QWidget* window, QObject* parent = nullptr);
    ~ShutdownSignals() override;

    bool Catching() const { return notifier_ != nullptr; }

  signals:
    // The window took the close: the program may end.
    void windowClosed();

  private:
    void OnSignal();
    void TryClose();

    QPointer<QWidget> window_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* retry_ = nullptr;
    bool closing_ = false;  // a signal came; the close is retried until the window takes it
    bool inClose_ = false;  // inside the window's close, e.g. in a message box of its shutdown
};

}  // namespace hd::app
