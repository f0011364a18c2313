#include "ui/background_job.h"

#include <exception>

namespace hd::ui {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() {
    if (thread_.joinable()) thread_.join();
}

bool BackgroundJob::Start(Work work, Progress onProgress,
                          std::function<void(const std::string&)> onFailure) {
    if (busy_) return false;
    if (thread_.joinable()) thread_.join();
    busy_ = true;
    onProgress_ = std::move(onProgress);
    progressPosted_ = false;
    thread_ = std::thread([this, work = std::move(work), onFailure = std::move(onFailure)] {
        Finish finish;
        try {
            finish =
                work([this](std::size_t done, std::size_t total) { ReportProgress(done, total); });
        } catch (const std::exception& error) {
            finish = [onFailure, reason = std::string(error.what())] { onFailure(reason); };
        } catch (...) {
            finish = [onFailure] { onFailure("unknown error"); };
        }
        QMetaObject::invokeMethod(
            this,
            [this, finish = std::move(finish)] {
                if (thread_.joinable()) thread_.join();
                busy_ = false;
                if (finish) finish();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void BackgroundJob::ReportProgress(std::size_t done, std::size_t total) {
    done_ = done;
    total_ = total;
    if (progressPosted_.exchange(true)) return;  // the call on its way will read these figures
    QMetaObject::invokeMethod(
        this,
        [this] {
            progressPosted_ = false;
            if (onProgress_) onProgress_(done_, total_);
        },
        Qt::QueuedConnection);
}

}  // namespace hd::ui
