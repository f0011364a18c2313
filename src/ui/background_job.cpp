/*
 * Runs one job at a time on a worker thread and hands its outcome back to the object's own thread.
 * The worker turns every ending, whether result, cancel or failure, into one Finish and queues it
 * to Ended, so callbacks run where the window lives. The job id ties queued calls to their job:
 * Start and Stop raise it, which makes calls still on their way drop out.
 */
#include "ui/background_job.h"

#include <exception>

namespace hd::ui {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    if (control_) control_->Cancel();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t BackgroundJob::Start(Work work, Callbacks callbacks, Waiting waiting) {
    if (control_) control_->Cancel();  // an older job stops at its next progress report
    if (thread_.joinable()) thread_.join();
    const std::uint64_t id = ++id_;
    // A fresh control per job, since the old one may already be cancelled and would end the new
    // work at once.
    control_ = std::make_shared<JobControl>();
    onProgress_ = std::move(callbacks.onProgress);
    progressPosted_ = false;
    busy_ = true;
    waiting_ = waiting;
    thread_ = std::thread(
        [this, id, control = control_, work = std::move(work), callbacks = std::move(callbacks)] {
            Finish finish;
            try {
                finish = work([this, id](std::size_t done,
                                         std::size_t total) { ReportProgress(id, done, total); },
                              *control);
            } catch (const JobCancelled&) {
                finish = callbacks.onCancelled;
            } catch (const std::exception& error) {
                finish = [onFailure = callbacks.onFailure, reason = std::string(error.what())] {
                    if (onFailure) onFailure(reason);
                };
            } catch (...) {
                finish = [onFailure = callbacks.onFailure] {
                    if (onFailure) onFailure("未知错误");
                };
            }
            QMetaObject::invokeMethod(
                this, [this, id, finish = std::move(finish)] { Ended(id, finish); },
                Qt::QueuedConnection);
        });
    TellBlocking();
    return id;
}

void BackgroundJob::Cancel() {
    if (busy_ && control_) control_->Cancel();
}

void BackgroundJob::Stop() {
    if (control_) control_->Cancel();
    if (thread_.joinable()) thread_.join();
    ++id_;  // its end, already on its way, is dropped
    busy_ = false;
    control_.reset();
    TellBlocking();
}

void BackgroundJob::Ended(std::uint64_t id, Finish finish) {
    if (id != id_) return;  // a job that a newer one replaced: its result is dropped
    if (thread_.joinable()) thread_.join();
    // The state is cleared before finish runs, so finish can call Start. TellBlocking comes last:
    // if finish started another blocking job, the window sees no change at all.
    busy_ = false;
    control_.reset();
    if (finish) finish();  // may start the next job
    TellBlocking();
}

void BackgroundJob::TellBlocking() {
    if (Blocking() == toldBlocking_) return;
    toldBlocking_ = Blocking();
    emit busyChanged(toldBlocking_);
}

void BackgroundJob::ReportProgress(std::uint64_t id, std::size_t done, std::size_t total) {
    done_ = done;
    total_ = total;
    // At most one progress call is queued. Reports of 10, 20 and 30 made before the window gets
    // round to it cost one call, which shows 30.
    if (progressPosted_.exchange(true)) return;  // the call on its way will read these figures
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            // Cleared before the figures are read: a report landing during the callback then
            // queues a call of its own and is not lost.
            progressPosted_ = false;
            if (id == id_ && onProgress_) onProgress_(done_, total_);
        },
        Qt::QueuedConnection);
}

}  // namespace hd::ui
