// How a long job shows in the window. Every controller hands its job here with the few things
// that set it apart (how the progress bar reads its figures, what else a failure or a stop puts
// right); the presenter sets up the bar, follows the figures, completes the bar before the
// result is shown, and tells a failure or a stop the same way for every job. While a job makes
// the window wait only its Cancel button (and Esc) takes input.
//
// The runner underneath (ui::BackgroundJob) gives each job an id and a cancel flag: a newer job
// replaces an older one, whose late result is dropped.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/background_job.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace hd::app {

class CommandRoute;

struct JobViews {
    QWidget* window = nullptr;        // holds the parts below and the Cancel button
    std::vector<QWidget*> heldParts;  // disabled while a job makes the window wait
    QProgressBar* bar = nullptr;      // jdt
    QLabel* status = nullptr;         // status panel 1
    QPushButton* cancel = nullptr;    // shown over its slot while the window waits
    QWidget* cancelSlot = nullptr;    // the room kept for it at the end of the bar
    QWidget* focusAfter = nullptr;    // takes the keys after a job when nothing else had them
};

// Status panel 1 after a job that owns it was stopped, or failed.
inline constexpr const char* kStoppedText = "■操作已取消";
inline constexpr const char* kFailedText = "■操作未能完成";

class JobPresenter : public QObject {
    Q_OBJECT
  public:
    // How the progress bar follows a job's figures.
    enum class Figures {
        Counting,   // moves without figures until the first item is done, then done of total
        Steps,      // done of total, from 0 of `steps` at the start
        Bytes,      // a download: its share of the size, moving while the size is not known
        Elsewhere,  // the job shows its progress itself; the bar is left alone
    };
    // What a stopped job leaves on the bar and in status panel 1.
    enum class AfterStop {
        Reset,        // the bar back at its start
        ResetAndSay,  // the same, and kStoppedText
        Complete,     // the bar at its end: what the job stored before the stop stays
        Nothing,
    };
    struct Job {
        ui::BackgroundJob::Work work = {};
        Figures figures = Figures::Counting;
        std::size_t steps = 0;
        AfterStop afterStop = AfterStop::ResetAndSay;
        // Status panel 1 while the job runs ("■正在回测…"). A job that gives one owns the panel:
        // a stop leaves kStoppedText there, a failure kFailedText, and its finish its outcome.
        std::string underWay = {};
        // Each optional, run on the window's thread besides what the presenter does:
        ui::BackgroundJob::Progress progress = {};  // the latest figures, after the bar's
        std::function<void()> failed = {};          // after the bar completed, before the message
        std::function<void(const std::string& reason)> tellFailure = {};  // instead of it
        std::function<void()> stopped = {};                               // after the bar
        ui::BackgroundJob::Waiting waiting = ui::BackgroundJob::Waiting::Window;
    };

    JobPresenter(UserPort& port, JobViews views, QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    // Starts the job, stopping one still running (its result is dropped).
    void Start(Job job);
    // Status panel 1 at a job's finish: its outcome.
    void ShowOutcome(std::string_view text);
    // A job of either kind is running.
    bool Busy() const;
    // A job that makes the window wait is running.
    bool Blocking() const;
    // Asks the running job to stop; its stop is shown when it has.
    void Cancel();
    // Stops the running job now; nothing of it is shown.
    void Stop();
    // Cancels the job the window waits for and runs `next` once the window is free again.
    void CancelThen(std::function<void()> next);

  private:
    void ShowFigures(Figures figures, std::size_t done, std::size_t total);
    void ShowFailure(const Job& job, bool ownsBar, const std::string& reason);
    void ShowStop(const Job& job);
    void OnWindowWaits(bool waits);

    UserPort& port_;
    JobViews views_;
    ui::BackgroundJob* runner_;
    QPointer<QWidget> focusBeforeJob_;
    std::function<void()> afterWait_;
};

}  // namespace hd::app
