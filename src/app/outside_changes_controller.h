// What other programs (a second window, hd15x5-cli) change in the data folder while the window
// runs: the draw store and the slip list are read again and shown, and status panel 1 says so.
#pragma once

#include <QObject>

class QLabel;

namespace hd {
struct Workspace;
}

namespace hd::app {

class FolderWatch;
class HistoryController;
class JobPresenter;
class SlipController;

class OutsideChangesController : public QObject {
    Q_OBJECT
  public:
    OutsideChangesController(Workspace& workspace, JobPresenter& jobs, HistoryController& history,
                             SlipController& slips, QLabel& status, QObject* parent = nullptr);

    // Watches the folder from now on.
    void Start();
    // Takes in no more changes (the window is shutting down).
    void Stop();

  private:
    void Follow();

    Workspace& workspace_;
    JobPresenter& jobs_;
    HistoryController& history_;
    SlipController& slips_;
    QLabel& status_;
    FolderWatch* watch_ = nullptr;
    bool following_ = false;
};

}  // namespace hd::app
