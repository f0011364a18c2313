// The window around a long job: only the Cancel button (and Esc) takes input while it runs, and
// a close that came meanwhile happens once the job has stopped.
#include "app/job_presenter.h"
#include "app/main_window.h"

namespace hd::app {

bool MainWindow::Busy() const {
    return jobs_->Busy();
}

void MainWindow::CancelJob() {
    jobs_->Cancel();
}

}  // namespace hd::app
