// The window around a long job: only the Cancel button (and Esc) takes input while it runs, and
// a close that came meanwhile happens once the job has stopped.
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>

#include "app/main_window.h"
#include "ui/background_job.h"
#include "ui/look.h"

namespace hd::app {

bool MainWindow::Busy() const {
    return job_->Busy();
}

void MainWindow::CancelJob() {
    job_->Cancel();
}

void MainWindow::OnJobBusy(bool busy) {
    for (QWidget* part :
         {centralWidget(), static_cast<QWidget*>(menuBar()), static_cast<QWidget*>(toolbar_)}) {
        part->setEnabled(!busy);
    }
    if (busy) {
        // Just right of the progress bar, in the window's own coordinates.
        const QRect bar = progress_->geometry().translated(centralWidget()->pos());
        const int height = std::max(bar.height() + 8, cancelJob_->sizeHint().height());
        cancelJob_->setGeometry(bar.right() + 6, bar.center().y() - height / 2,
                                cancelJob_->sizeHint().width(), height);
        cancelJob_->show();
        cancelJob_->raise();
        cancelJob_->setFocus();
    } else {
        cancelJob_->hide();
        progress_->setValue(progress_->maximum());
        if (closeAfterJob_) {
            closeAfterJob_ = false;
            close();
        }
    }
}

}  // namespace hd::app
