// The window around a long job: only the Cancel button (and Esc) takes input while it runs, and
// a close that came meanwhile happens once the job has stopped.
#include <QApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>

#include "app/main_window.h"
#include "app/statistics_controller.h"
#include "ui/background_job.h"
#include "ui/grid_view.h"
#include "ui/look.h"

namespace hd::app {

bool MainWindow::Busy() const {
    return job_->Busy();
}

void MainWindow::CancelJob() {
    job_->Cancel();
}

void MainWindow::OnJobBusy(bool busy) {
    if (busy) {
        // The keys go back where they were once the job is done.
        QWidget* focus = QApplication::focusWidget();
        focusBeforeJob_ = focus && isAncestorOf(focus) && focus != cancelJob_ ? focus : nullptr;
    }
    for (QWidget* part :
         {centralWidget(), static_cast<QWidget*>(menuBar()), static_cast<QWidget*>(toolbar_)}) {
        part->setEnabled(!busy);
    }
    if (busy) {
        // In the room kept for it at the end of the progress bar, in the window's coordinates.
        const QRect slot(cancelSlot_->mapTo(this, QPoint(0, 0)), cancelSlot_->size());
        cancelJob_->setGeometry(slot);
        cancelJob_->show();
        cancelJob_->raise();
        cancelJob_->setFocus();
    } else {
        cancelJob_->hide();
        CompleteProgress(progress_);
        QWidget* back = focusBeforeJob_ ? focusBeforeJob_.data() : statsView_;
        if (back->isVisible() && back->isEnabled()) back->setFocus(Qt::OtherFocusReason);
        focusBeforeJob_ = nullptr;
        if (closeAfterJob_) {
            closeAfterJob_ = false;
            close();
        }
    }
}

}  // namespace hd::app
