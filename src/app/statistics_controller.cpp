/*
 * Runs the statistics and the form detail, both in the same shape: prepare on the window's thread,
 * execute through StartJob on the background job, then show the result in a finish. FinishRun
 * replaces the form list and the grid's rows together, while ShowDetail changes the grid and
 * leaves the list alone. The start time travels through the closures, so the time shown covers the
 * job and its display but not the preparation.
 */
#include "app/statistics_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "app/command_route.h"
#include "app/job_presenter.h"
#include "app/view_panels.h"
#include "stats/detail_view.h"
#include "store/elapsed_text.h"
#include "ui/look.h"
#include "ui/statistics_model.h"

namespace hd::app {

using ui::Q;
using Clock = std::chrono::system_clock;

StatisticsController::StatisticsController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                                           StatisticsViews views, QObject* parent)
    : QObject(parent), workspace_(workspace), port_(port), jobs_(jobs), views_(views) {}

void StatisticsController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::RunStatistics, [this] { RunStatistics(); });
    route.Register(Command::ShowFormDetail, [this] { ShowFormDetail(); });
}

void StatisticsController::StartJob(ui::BackgroundJob::Work work, std::string underWay) {
    // A job that does not finish leaves the panels telling of the rows still shown.
    const auto refresh = [this] { views_.panels->Refresh(); };
    jobs_.Start({.work = std::move(work),
                 .figures = JobPresenter::Figures::Counting,
                 .afterStop = JobPresenter::AfterStop::Reset,
                 .underWay = std::move(underWay),
                 .failed = refresh,
                 .stopped = refresh});
}

void StatisticsController::RunStatistics() {
    if (jobs_.Blocking()) return;
    const auto request =
        PrepareStatistics(workspace_, port_, views_.omissionWindow->text().toStdString());
    if (!request) return;
    const auto start = Clock::now();
    // Comes after the request is granted, so a refusal leaves the panels as they were. From here a
    // failed or stopped job has to bring them back, which StartJob's refresh does.
    views_.panels->ShowWaiting();

    // The worker reads the request's own copy of the history and writes the summary file; the
    // window's state is touched only by the finish, on this thread.
    StartJob(
        [this, request = *request, start](const ui::BackgroundJob::Progress& progress,
                                          const JobControl& control) {
            auto outcome =
                std::make_shared<StatisticsOutcome>(ExecuteStatistics(request, progress, &control));
            // The outcome is moved out of the shared object, which spares a copy of all rows but
            // means the finish can deliver its result only once.
            return [this, outcome, start] { FinishRun(std::move(*outcome), start); };
        },
        "■正在统计…");
}

// Names, row count and problems are gathered first, because the rows are then moved into the model
// and `rows` must not be read after that.
void StatisticsController::FinishRun(StatisticsOutcome outcome, Clock::time_point start) {
    auto& rows = outcome.result.rows;
    const std::size_t rowCount = rows.size();
    QStringList names;
    names.reserve(static_cast<qsizetype>(rowCount));
    for (const auto& row : rows) names << Q(row.formName);
    const auto problems = outcome.Problems();

    views_.formList->clear();
    // Hidden while its items are replaced and shown again once the list is complete.
    views_.formList->hide();
    // This entry takes item 0, so the form of result row 0 is list item 1, that of row 1 is item
    // 2, and so on.
    views_.formList->addItem(Q(kAllFormsEntry));
    views_.model->SetRows(std::move(rows));
    views_.formList->addItems(names);
    views_.formList->show();

    views_.panels->ShowRun(outcome.newestPeriod);
    QString elapsed = Q("■统计用时：") + Q(ElapsedText(start, Clock::now()));
    // Warnings do not hold back the result: with two problems the time is followed by （2条警告）, and
    // with none the text stays plain.
    if (!problems.empty()) {
        elapsed += Q("（%1条警告）").arg(static_cast<qulonglong>(problems.size()));
    }
    views_.elapsed->setText(elapsed);
    port_.PlayCue("success");
    // The grid shows the result either way; what could not be kept is said, not passed over.
    TellProblems(problems, port_);
}

void StatisticsController::ShowFormDetail() {
    if (jobs_.Blocking()) return;
    const QListWidgetItem* current = views_.formList->currentItem();
    // With no current item an empty name goes to PrepareDetail, which decides whether there is a
    // request.
    const std::string selected = current ? current->text().toStdString() : std::string();
    const auto request =
        PrepareDetail(workspace_, port_, selected, views_.omissionWindow->text().toStdString());
    if (!request) return;
    const auto start = Clock::now();
    StartJob(
        [this, request = *request, start](const ui::BackgroundJob::Progress& progress,
                                          const JobControl& control) {
            auto view = std::make_shared<DetailView>(ExecuteDetail(request, progress, &control));
            // The name shown later is the request's own copy, so a change of the list's selection
            // during the job cannot pair these rows with another form.
            return [this, view, selected = request.selected, start] {
                ShowDetail(std::move(*view), selected, start);
            };
        },
        "■正在显示形态…");
}

// Summary rows and item rows enter the model through different setters. For NoList neither is
// called: the grid keeps its rows and the panels are told that there is no list.
void StatisticsController::ShowDetail(DetailView view, const std::string& selected,
                                      Clock::time_point start) {
    if (view.kind == DetailView::Kind::Summary) {
        views_.model->SetRows(std::move(view.rows));
    } else if (view.kind == DetailView::Kind::Items) {
        views_.model->SetFormRows(std::move(view.rows));
    }
    views_.panels->ShowForm(selected, view.kind != DetailView::Kind::NoList);
    views_.elapsed->setText(Q("■显示用时：") + Q(ElapsedText(start, Clock::now())));
    port_.PlayCue("ok");
}

}  // namespace hd::app
