// Long work off the window's thread, so the window keeps painting while a statistics run or a
// detail view is made. Progress and the end come back as queued calls on this object: a call
// that arrives after the object is gone is dropped, and the destructor waits for the work.
#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace hd::ui {

class BackgroundJob : public QObject {
    Q_OBJECT
  public:
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    // What the window does with the result, run on the window's thread.
    using Finish = std::function<void()>;
    // Runs on the worker; may call the progress from any thread, one call at a time.
    using Work = std::function<Finish(const Progress& progress)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    ~BackgroundJob() override;

    // Starts `work` unless a job is still running (false then). `onProgress` sees the latest
    // figures only: reports that come faster than the window takes them are merged. When the
    // work throws, `onFailure` gets the reason instead of a Finish.
    bool Start(Work work, Progress onProgress, std::function<void(const std::string&)> onFailure);
    bool Busy() const { return busy_; }

  private:
    void ReportProgress(std::size_t done, std::size_t total);

    std::thread thread_;
    bool busy_ = false;
    Progress onProgress_;
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> total_{0};
    std::atomic<bool> progressPosted_{false};
};

}  // namespace hd::ui
