/*
 * Runs background jobs for the window and turns their figures, failures and stops into the state
 * of the progress bar and status panel 1. Start prepares both, then hands the runner the wrapped
 * work with callbacks for figures, failure and stop, which share one copy of the job's settings.
 * Separately, the runner's busyChanged signal disables the window's parts and later gives them
 * back, together with the keyboard focus and any follow-up action stored by CancelThen.
 */
#include "app/job_presenter.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <memory>

#include "app/command_route.h"
#include "ui/look.h"

namespace hd::app {

namespace {

// A download's share of its size, in thousandths: any size fits the bar.
constexpr std::size_t kPerMille = 1000;

// A progress bar at its end; one still waiting for its first figures stops moving.
void CompleteProgress(QProgressBar& bar) {
    // A range of 0 to 0 is Qt's busy state, which has no end to set the value to; 0 to 1 gives the
    // bar one.
    if (bar.maximum() == 0) bar.setRange(0, 1);
    bar.setValue(bar.maximum());
}

// A progress bar back at its start, after a job that was stopped.
void ResetProgress(QProgressBar& bar) {
    bar.setRange(0, 1);
    bar.setValue(0);
}

}  // namespace

JobPresenter::JobPresenter(UserPort& port, JobViews views, QObject* parent)
    : QObject(parent), port_(port), views_(std::move(views)), runner_(new ui::BackgroundJob(this)) {
    connect(runner_, &ui::BackgroundJob::busyChanged, this, &JobPresenter::OnWindowWaits);
}

void JobPresenter::RegisterCommands(CommandRoute& route) {
    route.Register(Command::CancelJob, [this] { Cancel(); });
}

bool JobPresenter::Busy() const {
    return runner_->Busy();
}

bool JobPresenter::Blocking() const {
    return runner_->Blocking();
}

void JobPresenter::Cancel() {
    runner_->Cancel();
}

void JobPresenter::Stop() {
    runner_->Stop();
}

void JobPresenter::CancelThen(std::function<void()> next) {
    // Stored before the cancel, so that it is in place however soon the window is released. It
    // waits for that release, so call this only while a job makes the window wait; a second call
    // before then replaces the first action.
    afterWait_ = std::move(next);
    Cancel();
}

void JobPresenter::Start(Job job) {
    if (!job.underWay.empty()) views_.status->setText(ui::Q(job.underWay));
    QProgressBar& bar = *views_.bar;
    switch (job.figures) {
        case Figures::Counting:
        case Figures::Bytes:
            bar.setRange(0, 0);
            break;
        case Figures::Steps:
            // At least 1, since 0 steps would give the range 0 to 0 and set the bar moving instead
            // of standing at its start.
            bar.setRange(0, static_cast<int>(std::max<std::size_t>(job.steps, 1)));
            bar.setValue(0);
            break;
        case Figures::Elsewhere:
            break;
    }
    const bool ownsBar = job.figures != Figures::Elsewhere;
    // The result is shown with the bar at its end, whatever it tells the user on the way.
    auto wrapped = [this, ownsBar, work = std::move(job.work)](
                       const ui::BackgroundJob::Progress& progress,
                       const JobControl& control) -> ui::BackgroundJob::Finish {
        // The runner gets a new finish built around the job's own, so the bar reaches its end
        // before the job shows its result. The job's finish may be empty.
        ui::BackgroundJob::Finish finish = work(progress, control);
        return [this, ownsBar, finish = std::move(finish)] {
            if (ownsBar) CompleteProgress(*views_.bar);
            if (finish) finish();
        };
    };
    // The work has already gone into the wrapper, so the rest can move into shared storage that
    // the three callbacks keep alive. A moved-from std::function has no specified content, hence
    // the explicit reset.
    const auto shared = std::make_shared<Job>(std::move(job));
    shared->work = nullptr;
    runner_->Start(std::move(wrapped),
                   {[this, shared](std::size_t done, std::size_t total) {
                        ShowFigures(shared->figures, done, total);
                        if (shared->progress) shared->progress(done, total);
                    },
                    [this, shared, ownsBar](const std::string& reason) {
                        ShowFailure(*shared, ownsBar, reason);
                    },
                    [this, shared] { ShowStop(*shared); }},
                   shared->waiting);
}

void JobPresenter::ShowOutcome(std::string_view text) {
    views_.status->setText(ui::Q(text));
}

void JobPresenter::ShowFigures(Figures figures, std::size_t done, std::size_t total) {
    QProgressBar& bar = *views_.bar;
    switch (figures) {
        case Figures::Counting:
            if (done == 0 || total == 0) return;  // still counting: the bar keeps moving
            break;
        case Figures::Steps:
            // A total of 0 would put the bar into the moving state, so it keeps its last figures.
            if (total == 0) return;
            break;
        case Figures::Bytes:
            if (total == 0) {
                bar.setRange(0, 0);  // the size is not known: the bar just moves
                return;
            }
            bar.setRange(0, static_cast<int>(kPerMille));
            // Multiplied before dividing, as done / total alone would be 0 until the end:
            // 1,500,000 of 6,000,000 bytes gives 250. The cap on done keeps the value within 1000.
            bar.setValue(static_cast<int>(std::min(done, total) * kPerMille / total));
            return;
        case Figures::Elsewhere:
            return;
    }
    bar.setRange(0, static_cast<int>(total));
    bar.setValue(static_cast<int>(std::min(done, total)));
}

// The bar, the panel and the job's own failed step come before the message, so the window already
// shows the failure when the user is told.
void JobPresenter::ShowFailure(const Job& job, bool ownsBar, const std::string& reason) {
    if (ownsBar) CompleteProgress(*views_.bar);
    if (!job.underWay.empty()) views_.status->setText(ui::Q(kFailedText));
    if (job.failed) job.failed();
    if (job.tellFailure) {
        job.tellFailure(reason);
    } else {
        TellJobFailure(port_, reason);
    }
}

void JobPresenter::ShowStop(const Job& job) {
    // A job with an underWay text gets kStoppedText whatever its afterStop, Complete and Nothing
    // included; one without a text leaves the panel alone unless it chose ResetAndSay.
    if (!job.underWay.empty() || job.afterStop == AfterStop::ResetAndSay) {
        views_.status->setText(ui::Q(kStoppedText));
    }
    // Only afterStop decides here, not figures: a job that shows its progress Elsewhere still has
    // the bar changed unless it chose Nothing.
    switch (job.afterStop) {
        case AfterStop::Reset:
        case AfterStop::ResetAndSay:
            ResetProgress(*views_.bar);
            break;
        case AfterStop::Complete:
            CompleteProgress(*views_.bar);
            break;
        case AfterStop::Nothing:
            break;
    }
    if (job.stopped) job.stopped();
}

void JobPresenter::OnWindowWaits(bool waits) {
    QPushButton* cancel = views_.cancel;
    if (waits) {
        // The keys go back where they were once the job is done.
        QWidget* focus = QApplication::focusWidget();
        // Noted before the parts are disabled below, because a widget that is disabled loses the
        // focus. Focus outside the window or on the Cancel button is not kept.
        focusBeforeJob_ =
            focus && views_.window->isAncestorOf(focus) && focus != cancel ? focus : nullptr;
    }
    for (QWidget* part : views_.heldParts) part->setEnabled(!waits);
    if (waits) {
        // In the room kept for it at the end of the progress bar, in the window's coordinates.
        const QRect slot(views_.cancelSlot->mapTo(views_.window, QPoint(0, 0)),
                         views_.cancelSlot->size());
        cancel->setGeometry(slot);
        cancel->show();
        cancel->raise();
        cancel->setFocus();
        return;
    }
    cancel->hide();
    CompleteProgress(*views_.bar);
    // The QPointer turns null if its widget was deleted during the job, so focusAfter covers that
    // case too.
    QWidget* back = focusBeforeJob_ ? focusBeforeJob_.data() : views_.focusAfter;
    if (back->isVisible() && back->isEnabled()) back->setFocus(Qt::OtherFocusReason);
    focusBeforeJob_ = nullptr;
    if (afterWait_) {
        // Moved out and cleared before the call, so the action may itself use CancelThen without
        // its new follow-up being wiped.
        const auto next = std::move(afterWait_);
        afterWait_ = nullptr;
        next();
    }
}

}  // namespace hd::app
