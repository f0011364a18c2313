/*
 * Runs the three commands that move draws in and out of the program: download, import from a file
 * and export to one. Each gives up while a job blocks the window, then passes through steps that
 * can end it early. The download runs as a job whose result comes back through a finishing
 * closure, while import and export run straight through. Whenever draws were added, the added_
 * callback gets their count after the workspace has taken them in.
 */
#include "app/results_controller.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/command_route.h"
#include "app/job_presenter.h"
#include "app/prompts.h"
#include "store/file_names.h"
#include "ui/look.h"

namespace hd::app {

using ui::Q;

namespace {

// A cancelled dialog returns an empty string, which becomes nullopt here. The chosen name goes on
// as UTF-8, which toStdString() produces, so Chinese file names survive the conversion to a path.
std::optional<std::filesystem::path> AskForFile(QWidget* parent, bool forExport) {
    const QString filter = Q("开奖数据 (*.csv *.txt);;所有文件 (*)");
    const QString chosen =
        forExport
            ? QFileDialog::getSaveFileName(parent, Q("导出开奖数据"), Q("开奖数据.csv"), filter)
            : QFileDialog::getOpenFileName(parent, Q("导入开奖数据"), QString(), filter);
    if (chosen.isEmpty()) return std::nullopt;
    return files::PathFromUtf8(chosen.toStdString());
}

// The preview: the counts and every rejected line, in a text the user can scroll and copy.
bool ShowImportPreview(QWidget* parent, const std::string& text, std::size_t newDraws) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Q("导入开奖数据"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new QPlainTextEdit(Q(text), &dialog);
    view->setReadOnly(true);
    view->setMinimumSize(560, 300);
    layout->addWidget(view);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // The OK button names what it will do: with 12 new draws it reads 导入新的12期.
    buttons->button(QDialogButtonBox::Ok)->setText(Q("导入新的" + std::to_string(newDraws) + "期"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Q("取消"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

ResultsController::ResultsController(Workspace& workspace, UserPort& port, JobPresenter& jobs,
                                     Views views, std::function<void(std::size_t)> added,
                                     QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      port_(port),
      jobs_(jobs),
      views_(views),
      added_(std::move(added)),
      chooseFile_(
          [window = views.window](bool forExport) { return AskForFile(window, forExport); }),
      confirmImport_([window = views.window](const std::string& text, std::size_t count) {
          return ShowImportPreview(window, text, count);
      }) {
    setObjectName(QStringLiteral("results"));
}

void ResultsController::RegisterCommands(CommandRoute& route) {
    route.Register(Command::UpdateResults, [this] { UpdateResults(); });
    route.Register(Command::ImportDraws, [this] { ImportDraws(); });
    route.Register(Command::ExportDraws, [this] { ExportDraws(); });
}

// Whole kilobytes, rounded down: 1536 bytes show as 1 KB. A total of 0 means the length is
// unknown, and the second half of the text is left out.
void ResultsController::ShowBytes(std::size_t done, std::size_t total) {
    // Beside the bar, which moves while a page has no length.
    views_.status->setText(Q("正在下载开奖数据：已收到 " + std::to_string(done / 1024) + " KB" +
                             (total > 0 ? "，共 " + std::to_string(total / 1024) + " KB" : "")));
}

void ResultsController::UpdateResults() {
    if (jobs_.Blocking()) return;
    const auto request = PrepareUpdate(workspace_, port_);
    if (!request) return;
    // The job outlives this call, so the request is copied into the closure. The work sets no
    // widget itself; the status text and the added_ callback wait for the closure it returns.
    jobs_.Start(
        {.work = [this, request = *request](
                     const ui::BackgroundJob::Progress& progress,
                     const JobControl& control) -> ui::BackgroundJob::Finish {
             ResultsUpdateProgress bytes;
             // Holding progress by reference is enough, since bytes is used only inside this run
             // of the work.
             bytes.page = [&progress](int, std::uint64_t done, std::uint64_t total) {
                 progress(static_cast<std::size_t>(done), static_cast<std::size_t>(total));
             };
             // Shared ownership keeps the outcome alive after the work has returned, until the
             // finishing closure is gone, and copies of that closure share the one result.
             auto outcome =
                 std::make_shared<ResultsUpdateOutcome>(ExecuteUpdate(request, bytes, &control));
             return [this, outcome] { FinishUpdate(*outcome); };
         },
         .figures = JobPresenter::Figures::Bytes,
         .afterStop = JobPresenter::AfterStop::Reset,
         .underWay = "正在连接开奖数据网站…",
         .progress = [this](std::size_t done, std::size_t total) { ShowBytes(done, total); },
         .failed = [this] { ShowStoredDraws(); },
         .stopped = [this] { ShowStoredDraws(); }});
}

void ResultsController::ShowStoredDraws() {
    // An update that did not finish may still have stored the years before it stopped: the
    // history is read again so that the grid shows them.
    const std::size_t before = workspace_.history.size();
    // The size has to be taken before this call, as the reload replaces what it is compared with.
    // With 100 draws before and 130 after, added_ gets 30; with equal sizes it isn't called.
    ReloadHistory(workspace_);
    if (workspace_.history.size() != before) added_(workspace_.history.size() - before);
}

// The hd:: prefix is needed: inside the class the bare name means this method, which hides the
// free function.
void ResultsController::FinishUpdate(const ResultsUpdateOutcome& outcome) {
    views_.status->setText(Q(UpdateStatusText(outcome)));
    const bool added = hd::FinishUpdate(workspace_, outcome, port_);
    if (added) added_(outcome.added.size());
}

// StoreImport is reached only when a file was chosen, the preview could be made, it was not
// refused as empty and the user confirmed it. Any earlier return leaves the status text as it was.
void ResultsController::ImportDraws() {
    if (jobs_.Blocking()) return;
    const auto file = chooseFile_(false);
    if (!file) return;
    const auto preview = PreviewImport(workspace_, port_, *file);
    if (!preview) return;
    const std::string text = ImportPreviewText(*preview);
    if (Refused(port_, EmptyImportRefusal(*preview))) return;
    if (!confirmImport_(text, preview->newDraws.size())) return;
    const std::size_t added = StoreImport(workspace_, *preview, port_);
    // Takes both the number stored and the number the preview offered. When nothing was stored the
    // text is still set, but added_ isn't called.
    views_.status->setText(Q(ImportStatusText(added, preview->newDraws.size())));
    if (added > 0) added_(added);
}

// Asks with the save dialog (true) and writes nothing when that is cancelled.
void ResultsController::ExportDraws() {
    if (jobs_.Blocking()) return;
    const auto file = chooseFile_(true);
    if (!file) return;
    hd::ExportDraws(workspace_, port_, *file);
}

}  // namespace hd::app
