// The presenter every controller hands its long jobs to: what the bar, status panel 1 and the
// user see when a job fails or is stopped, the window waiting meanwhile, and that a job replaced
// by a newer one shows nothing of its end.
#include "app/job_presenter.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace hd::test {
namespace {

using app::JobPresenter;

// What the user was told, cues and messages in one log, in order.
class LoggingPort : public UserPort {
  public:
    explicit LoggingPort(QStringList& log) : log_(log) {}
    std::optional<std::string> AskText(std::string_view, std::string_view,
                                       std::string_view) override {
        return std::nullopt;
    }
    bool Confirm(std::string_view) override { return true; }
    void Inform(std::string_view text) override { log_ << QString::fromUtf8(text); }
    // The prefix keeps cues apart from messages in the shared list, so one comparison checks both
    // the texts and their order.
    void PlayCue(std::string_view name) override {
        log_ << QStringLiteral("cue ") + QString::fromUtf8(name);
    }
    void OpenUrl(std::string_view) override {}

  private:
    QStringList& log_;
};

// Runs a real presenter on a small window. The window has to be shown, because Qt reports a child
// such as the cancel button as visible only while its ancestors are.
class JobPresenterTest : public ::testing::Test {
  protected:
    JobPresenterTest() {
        window_.resize(400, 200);
        window_.show();
    }
    // Waiting runs the event loop, for up to 10 seconds, so that a job's end can reach the window;
    // the extra millisecond gives events still queued a turn. A failed ASSERT here leaves only
    // this helper, and the calling test goes on.
    void WaitUntilIdle() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !presenter_.Busy(); }, 10000));
        QTest::qWait(1);
    }
    // A range of 0 to 0 is Qt's busy indicator, which must not pass for a completed bar.
    bool BarAtEnd() const { return bar_->maximum() > 0 && bar_->value() == bar_->maximum(); }
    // A job that runs until it is stopped, reporting as it goes.
    static JobPresenter::Job UntilStopped(JobPresenter::AfterStop afterStop, QStringList& log) {
        return {.work = [](const ui::BackgroundJob::Progress& progress,
                           const JobControl& control) -> ui::BackgroundJob::Finish {
                    // There is no return: the loop is left only when ThrowIfCancelled throws.
                    // Progress cycles from 0 to 9 of 10 and never reports 10, so a bar found at
                    // its end was put there by the presenter, not by the job.
                    for (std::size_t done = 0;; ++done) {
                        progress(done % 10, 10);
                        control.ThrowIfCancelled();
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                },
                .afterStop = afterStop,
                .stopped = [&log] { log << QStringLiteral("stopped"); }};
    }

    // The order of these members matters. The port refers to the log and the presenter to the port
    // and the widgets, so each is built after what it uses, and the presenter is destroyed first.
    // The raw widget pointers are children of window_, which deletes them.
    QStringList log_;
    LoggingPort port_{log_};
    QWidget window_;
    QWidget* held_ = new QWidget(&window_);
    QProgressBar* bar_ = new QProgressBar(&window_);
    QLabel* status_ = new QLabel(&window_);
    QPushButton* cancel_ = new QPushButton(&window_);
    QWidget* slot_ = new QWidget(&window_);
    JobPresenter presenter_{port_, {&window_, {held_}, bar_, status_, cancel_, slot_, held_}};
};

TEST_F(JobPresenterTest, AFailureCompletesTheBarThenPutsRightThenTells) {
    presenter_.Start(
        {.work = [](const ui::BackgroundJob::Progress&, const JobControl&)
             -> ui::BackgroundJob::Finish { throw std::runtime_error("磁盘已满"); },
         .failed = [this] { log_ << QStringLiteral("failed, bar at end: %1").arg(BarAtEnd()); }});
    // Checked before the event loop runs again: Start itself must disable the held widget and show
    // the cancel button, without waiting for the job.
    EXPECT_FALSE(held_->isEnabled());
    EXPECT_TRUE(cancel_->isVisible());
    WaitUntilIdle();
    EXPECT_EQ(log_, (QStringList{"failed, bar at end: 1", "cue error", "操作未能完成：磁盘已满"}));
    EXPECT_TRUE(held_->isEnabled());
    EXPECT_FALSE(cancel_->isVisible());

    // A job that tells its own failure says only that.
    log_.clear();
    // With tellFailure set, the error cue and the general message both stay away; the callback
    // gets the exception's text and its line is the only one logged.
    presenter_.Start({.work = [](const ui::BackgroundJob::Progress&, const JobControl&)
                          -> ui::BackgroundJob::Finish { throw std::runtime_error("格式不对"); },
                      .tellFailure =
                          [this](const std::string& reason) {
                              log_ << QStringLiteral("读入失败：") + QString::fromStdString(reason);
                          }});
    WaitUntilIdle();
    EXPECT_EQ(log_, QStringList{"读入失败：格式不对"});
}

TEST_F(JobPresenterTest, AStoppedJobSaysSoOnlyWhereItAsks) {
    struct Case {
        JobPresenter::AfterStop afterStop;
        QString status;
    };
    // Only ResetAndSay writes to the status label; the other two leave the text that was there
    // before the job. The bar has to be at its end in all three cases.
    for (const Case& c : {Case{JobPresenter::AfterStop::ResetAndSay, "■操作已取消"},
                          Case{JobPresenter::AfterStop::Reset, "运行中"},
                          Case{JobPresenter::AfterStop::Complete, "运行中"}}) {
        log_.clear();
        status_->setText(QStringLiteral("运行中"));
        presenter_.Start(UntilStopped(c.afterStop, log_));
        QTest::qWait(20);
        presenter_.Cancel();
        WaitUntilIdle();
        EXPECT_EQ(status_->text(), c.status);
        // A stop leaves the work as an exception, just as a failure does, yet must add neither the
        // error cue nor a message to the log.
        EXPECT_EQ(log_, QStringList{"stopped"}) << "no failure is told for a stop";
        EXPECT_TRUE(BarAtEnd()) << "the window is free: the bar stops moving";
    }
}

// A job that names what it does holds status panel 1 from its start: never is the outcome of
// the job before left there while it runs, whichever way it ends.
TEST_F(JobPresenterTest, AJobThatSaysWhatItDoesOwnsPanelOneToItsEnd) {
    // With underWay set, the presenter answers for the label however the job ends. Reset and
    // Complete, which left the text alone in the test before, must now replace the running text
    // with the cancelled one, and so must Nothing.
    enum class End { Finish, Failure, Stop };
    const struct {
        End end;
        JobPresenter::AfterStop afterStop;
        QString status;
    } cases[] = {
        {End::Finish, JobPresenter::AfterStop::Reset, "■回测用时：1秒"},
        {End::Failure, JobPresenter::AfterStop::Reset, "■操作未能完成"},
        {End::Stop, JobPresenter::AfterStop::Reset, "■操作已取消"},
        {End::Stop, JobPresenter::AfterStop::Complete, "■操作已取消"},
        {End::Stop, JobPresenter::AfterStop::Nothing, "■操作已取消"},
    };
    for (const auto& c : cases) {
        status_->setText(QStringLiteral("■操作已取消"));  // the job before
        JobPresenter::Job job = UntilStopped(c.afterStop, log_);
        job.underWay = "■正在回测…";
        if (c.end != End::Stop) {
            // Replaces the endless loop for the two ends that come without a cancel. The work
            // itself touches no widget, since Qt allows that only on the GUI thread; it returns a
            // closure that sets the label when the presenter runs it.
            job.work = [end = c.end, this](const ui::BackgroundJob::Progress&,
                                           const JobControl&) -> ui::BackgroundJob::Finish {
                if (end == End::Failure) throw std::runtime_error("磁盘已满");
                return [this] { status_->setText(QStringLiteral("■回测用时：1秒")); };
            };
        }
        presenter_.Start(std::move(job));
        EXPECT_EQ(status_->text(), QStringLiteral("■正在回测…"));
        // Cancels straight after Start, so the stop may arrive before the job has reported
        // anything.
        if (c.end == End::Stop) presenter_.Cancel();
        WaitUntilIdle();
        EXPECT_EQ(status_->text(), c.status);
    }
}

TEST_F(JobPresenterTest, ANewerJobDropsTheOlderOnesEndAndACloseWaitsForTheStop) {
    std::atomic<bool> release{false};
    // This job returns normally even when cancelled, so its result has to be dropped because it
    // was replaced, not because it threw. Running the returned closure would fail the test.
    presenter_.Start({.work = [&release](const ui::BackgroundJob::Progress&,
                                         const JobControl& control) -> ui::BackgroundJob::Finish {
                          while (!release && !control.Cancelled()) {
                              std::this_thread::sleep_for(std::chrono::milliseconds(1));
                          }
                          return [] { FAIL() << "the replaced job's result was shown"; };
                      },
                      .stopped = [this] { log_ << QStringLiteral("old stopped"); }});
    presenter_.Start({.work = [](const ui::BackgroundJob::Progress&,
                                 const JobControl&) -> ui::BackgroundJob::Finish { return [] {}; },
                      .stopped = [this] { log_ << QStringLiteral("new stopped"); }});
    // Lets the first job's loop end whether or not the second Start cancelled it; the flag is
    // atomic because the worker reads it while the test writes it.
    release = true;
    WaitUntilIdle();
    // Neither callback may run: the old job was replaced, and the new one finished without being
    // stopped.
    EXPECT_TRUE(log_.isEmpty()) << log_.join(',').toStdString();

    // A close asked for while the window waits happens once the job has stopped.
    presenter_.Start(UntilStopped(JobPresenter::AfterStop::ResetAndSay, log_));
    bool closed = false;
    // The callback must not run inside CancelThen, as the check after it shows. When it does run,
    // the held widget is already enabled again, so a close finds the window free.
    presenter_.CancelThen([&] {
        closed = true;
        EXPECT_TRUE(held_->isEnabled());
    });
    EXPECT_FALSE(closed);
    WaitUntilIdle();
    EXPECT_TRUE(closed);
    EXPECT_EQ(log_, QStringList{"stopped"});
}

}  // namespace
}  // namespace hd::test
