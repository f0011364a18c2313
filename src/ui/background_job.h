// Long work off the window's thread, so the window keeps painting while a statistics run or a
// detail view is made. Progress and the end come back as queued calls on this object: a call
// that arrives after the object is gone is dropped, and the destructor waits for the work.
//
// Every job has an id and a stop button (JobControl). Starting a new job cancels the one still
// running, and a cancelled job's late result is dropped: only the newest job finishes.
//
// Most jobs make the window wait (busyChanged); a job started as quiet (reading a large saved
// view at start) leaves the window usable, and any command that starts a job replaces it.
#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "workspace/user_port.h"

namespace hd::ui {

class BackgroundJob : public QObject {
    Q_OBJECT
  public:
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    // What the window does with the result, run on the window's thread.
    using Finish = std::function<void()>;
    // Runs on the worker; may call the progress from any thread, one call at a time. The
    // control ends the work with JobCancelled at its next progress report once cancelled.
    using Work = std::function<Finish(const Progress& progress, const JobControl& control)>;
    struct Callbacks {
        Progress onProgress;                                // latest figures only
        std::function<void(const std::string&)> onFailure;  // the work threw
        std::function<void()> onCancelled;                  // the job was stopped
    };

    explicit BackgroundJob(QObject* parent = nullptr);
    ~BackgroundJob() override;

    enum class Waiting { Window, Nobody };
    // Starts `work`, cancelling (and waiting for) a job that is still running: its result is
    // dropped. Returns the new job's id.
    std::uint64_t Start(Work work, Callbacks callbacks, Waiting waiting = Waiting::Window);
    // Asks the running job to stop; its onCancelled runs when it has.
    void Cancel();
    // Stops the running job now and waits for it; nothing of it runs afterwards.
    void Stop();
    // A job is running, of either kind.
    bool Busy() const { return busy_; }
    // A job that makes the window wait is running.
    bool Blocking() const { return busy_ && waiting_ == Waiting::Window; }
    std::uint64_t CurrentId() const { return id_; }

  signals:
    // The window starts or stops waiting for a job.
    void busyChanged(bool busy);

  private:
    void ReportProgress(std::uint64_t id, std::size_t done, std::size_t total);
    void Ended(std::uint64_t id, Finish finish);
    // Tells the window when it starts or stops waiting.
    void TellBlocking();

    std::thread thread_;
    bool busy_ = false;
    Waiting waiting_ = Waiting::Window;
    bool toldBlocking_ = false;
    std::uint64_t id_ = 0;
    std::shared_ptr<JobControl> control_;
    Progress onProgress_;
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> total_{0};
    std::atomic<bool> progressPosted_{false};
};

}  // namespace hd::ui
