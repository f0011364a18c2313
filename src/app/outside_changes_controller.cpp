#include "app/outside_changes_controller.h"

#include <QLabel>
#include <QStringList>
#include <QTimer>

#include "app/folder_watch.h"
#include "app/history_controller.h"
#include "app/job_presenter.h"
#include "app/slip_controller.h"
#include "ui/look.h"
#include "workspace/workspace.h"

namespace hd::app {

using ui::Q;

namespace {

// How long a look at other programs' changes waits for a job that holds the window.
constexpr int kFollowRetryMs = 1000;

}  // namespace

OutsideChangesController::OutsideChangesController(Workspace& workspace, JobPresenter& jobs,
                                                   HistoryController& history,
                                                   SlipController& slips, QLabel& status,
                                                   QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      jobs_(jobs),
      history_(history),
      slips_(slips),
      status_(status) {}

void OutsideChangesController::Start() {
    watch_ = new FolderWatch(workspace_.appDir, this);
    connect(watch_, &FolderWatch::mayHaveChanged, this, &OutsideChangesController::Follow);
    following_ = true;
}

void OutsideChangesController::Stop() {
    following_ = false;
}

void OutsideChangesController::Follow() {
    if (!following_) return;
    // A job that holds the window finishes first; the look is taken again after it.
    if (jobs_.Blocking()) {
        QTimer::singleShot(kFollowRetryMs, this, &OutsideChangesController::Follow);
        return;
    }
    const OutsideChanges changes = FollowOutsideChanges(workspace_);
    QStringList said;
    if (changes.history) {
        history_.ShowReloaded();
        said << Q(kHistoryChangedOutside);
    }
    if (changes.slips) {
        slips_.ShowList();
        said << Q(kSlipsChangedOutside);
    }
    if (!said.isEmpty()) status_.setText(said.join(QString()));
}

}  // namespace hd::app
