// The start sequence and 读入数据: folders, the user's name, settings, history, the saved view,
// the random orderings, the tray icon and the window's place.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include "app/folder_watch.h"
#include "app/history_controller.h"
#include "app/main_window.h"
#include "app/prompts.h"
#include "app/slip_controller.h"
#include "app/sound_cues.h"
#include "app/statistics_controller.h"
#include "app/view_panels.h"
#include "app/window_port.h"
#include "forms/random_orderings.h"
#include "stats/summary_file.h"
#include "store/data_folder_lock.h"
#include "store/elapsed_text.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/program_folders.h"
#include "ui/background_job.h"
#include "ui/ball_panel.h"
#include "ui/drag_frame.h"
#include "ui/form_list.h"
#include "ui/grid_view.h"
#include "ui/history_model.h"
#include "ui/look.h"
#include "ui/statistics_model.h"
#include "ui/status_panel.h"

namespace hd::app {

using ui::Q;
namespace {

// Saved views larger than this are read on the worker after the window shows.
constexpr std::uintmax_t kViewReadInBackground = 2 << 20;
// How long a look at other programs' changes waits for a job that holds the window.
constexpr int kFollowRetryMs = 1000;

// Creates the folder and any missing parents. A folder that is already there is no error, so this
// runs at each start.
void MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);  // a failure shows in later steps
}

}  // namespace

// Runs the start steps in the order they depend on each other and returns false only when the user
// gives no name. That return comes before started_ is set, which closeEvent reads to decide
// whether there is anything to save.
bool MainWindow::Start() {
    startTime_ = std::chrono::system_clock::now();
    MakeFolder(files::In(env_.appDir, files::kDataFolder));
    // The time the user takes to type a name is not the program's.
    const auto asked = std::chrono::system_clock::now();
    if (!AskUserName()) return false;
    // Moves the start forward by the time the question was open. If typing took 8 seconds,
    // startTime_ is 8 seconds later, and the figure put in the first panel leaves them out.
    startTime_ += std::chrono::system_clock::now() - asked;
    MakeFolder(files::In(env_.appDir, files::kProgramDataFolder));
    MakeFolder(files::In(env_.appDir, files::kPictureFolder));

    // Read once, and the same values serve every step below, so a change to the file during the
    // start is not half applied.
    const StartSettings settings = ReadStartSettings(settingsFile_);
    RestoreSettings(settings);
    FillFormList(settings.formListIndex);
    LoadData(settings);
    // Orderings are written only when the settings hold none. ContextFor reads them back from this
    // file for each run, so writing new ones over stored ones would change what later runs work
    // with.
    if (!settings.hasRandomOrderings) {
        const WriteResult written =
            ChangeDataFolder(env_.appDir, [&] { return WriteRandomOrderings(settingsFile_); });
        if (!written) env_.prompts->Inform(this, Q("随机分组未能保存：") + Q(written.error));
    }
    AddTrayIcon();
    folderWatch_ = new FolderWatch(env_.appDir, this);
    // A signal that comes before the start is over does nothing, since FollowOutsideChanges
    // returns while started_ is false.
    connect(folderWatch_, &FolderWatch::mayHaveChanged, this, &MainWindow::FollowOutsideChanges);
    // While a large view is being read the bar belongs to that job, which has put it in its busy
    // state.
    if (!viewLoading_) progress_->setValue(progress_->maximum());
    // From here on every change of size runs the resize layout; run it once for the size the
    // window opens with.
    started_ = true;
    RestoreWindow(settings);
    ApplyLayout();
    panels_[0]->setText(Q("■启动用时：") +
                        Q(ElapsedText(startTime_, std::chrono::system_clock::now())));
    PlayCue(QStringLiteral("ok"));
    return true;
}

// Takes the name from the user file, or asks until one is given that can be stored. False means
// that the question was dismissed or answered with nothing.
bool MainWindow::AskUserName() {
    const auto userFile = files::In(env_.appDir, files::kUserFile);
    userName_ = ReadIniKey(keys::kUserSection, keys::kUser, userFile);
    while (userName_.empty()) {
        const auto answer =
            env_.prompts->AskText(this, {}, Q("您叫什么名字？请输入您的正确姓名。"), {});
        // An empty answer ends the start just as a dismissed box does; only a name that cannot be
        // stored is asked for again.
        if (!answer || answer->isEmpty()) return false;
        // An ini value ends with its line, so a name holding a line break would be cut short and
        // its rest read as another line.
        const std::string name = answer->toStdString();
        // The name goes into a file and onto every slip: it must survive the file encoding.
        if (name.find_first_of("\r\n") != std::string::npos || !IsStorableText(name)) {
            env_.prompts->Inform(this, Q("姓名中含有无法保存的字符，请重新输入。"));
            continue;
        }
        const WriteResult written = ChangeDataFolder(env_.appDir, [&] {
            return WriteIniKey(keys::kUserSection, keys::kUser, name, userFile);
        });
        if (!written) env_.prompts->Inform(this, Q("姓名未能保存：") + Q(written.error));
        // Kept even when the write failed: the user has been told, and this session goes on under
        // the name. Being non-empty, it also ends the loop.
        userName_ = name;
    }
    return true;
}

// Puts back what CollectShutdownSettings saved. A frame without a stored position, or an empty
// sort caption, leaves the widget as it was built.
void MainWindow::RestoreSettings(const StartSettings& s) {
    if (!s.sortCaption.empty()) ballPanel_->SetSortCaption(Q(s.sortCaption));
    // Setting a check box runs its effect, as a click would.
    showBallPanel_->setChecked(s.showBallPanel);
    tooltipsOff_->setChecked(s.tooltipsOff);
    soundOff_->setChecked(s.soundOff);
    omissionWindow_->setText(Q(s.omissionWindow));
    if (s.parameterFrame) PlaceFrame(parameterFrame_, *s.parameterFrame);
    if (s.ballFrame) PlaceFrame(ballFrame_, *s.ballFrame);
    if (s.chartFrame) PlaceFrame(chartFrame_, *s.chartFrame);
    chartHost_ = s.chartHost;
}

// Row 0 is the entry for all forms and the summary file's names follow, so a saved index of 3
// means the third name. With three names the list has four rows: 0 to 3 select a row, -1 clears
// the selection, and any other index, such as 7 from a longer list, is ignored.
void MainWindow::FillFormList(long long selectedIndex) {
    formList_->clear();
    formList_->addItem(QStringLiteral("★全部形态"));
    QStringList names;
    const auto summary = files::In(env_.appDir, files::kSummaryFile);
    for (const auto& name : SummaryFormNames(ReadTextFile(summary, kRowsFileReadLimit))) {
        names << Q(name);
    }
    formList_->addItems(names);
    if (selectedIndex >= 0 && selectedIndex < formList_->count()) {
        formList_->setCurrentRow(static_cast<int>(selectedIndex));
    } else if (selectedIndex == -1) {
        formList_->setCurrentRow(-1);
    }
}

// Fills the panes from disk. The view is either read whole here or, above the size limit, only its
// head is read and the rows are left to the worker.
void MainWindow::LoadData(const StartSettings& settings) {
    ballPanel_->SetState(settings.ballPanel);

    historyModel_->SetPictures(
        QPixmap(QString::fromStdString(ShippedFile(env_.appDir, files::kBallPicture610).string())),
        QPixmap(QString::fromStdString(ShippedFile(env_.appDir, files::kBallPicture).string())));
    history_->Load();

    // A large saved view (a banker/drag form's 420,420 rows run to a hundred megabytes) is read
    // after the window shows; a small one at once.
    const auto viewFile = files::In(env_.appDir, files::kViewStateFile);
    std::error_code error;
    const auto size = std::filesystem::file_size(viewFile, error);
    // The limit is 2,097,152 bytes, and a file of exactly that size is still read at once. A
    // missing file sets the error and so takes the direct path as well.
    if (!error && size > kViewReadInBackground) {
        const auto head = LoadViewStateHead(viewFile);
        if (head) {
            LoadViewInBackground(*head);
        } else {
            // The window starts with an empty view, but the file is not lost: SaveView refuses to
            // write over a non-empty file whose head it cannot read.
            ShowView(EmptyViewState());
        }
    } else {
        ShowView(LoadViewState(viewFile));
    }
    slipView_->setPlainText(Q("点击上面一份投注单，在此查看该投注单中的投注号码"));
    UpdateEmptyHint();
}

void MainWindow::ShowSlipNames(const std::vector<std::string>& names) {
    workspace_.slips = SlipListFromNames(names);
    // Has to follow the assignment above, which replaces the whole list object. The names as read
    // are kept beside the list the window goes on to change, and SaveView merges that list with
    // whatever names are on disk by then.
    workspace_.slips.stored = names;
    slips_->ShowList();
}

// Takes in what other programs changed in the history and the slips, and redraws only the panes
// concerned.
void MainWindow::FollowOutsideChanges() {
    if (!started_) return;
    // A job that holds the window finishes first; the look is taken again after it.
    if (job_->Blocking()) {
        // Tries once more after a second, and again as long as the job lasts. With the window as
        // context, Qt drops the call if the window is destroyed first.
        QTimer::singleShot(kFollowRetryMs, this, &MainWindow::FollowOutsideChanges);
        return;
    }
    // The qualifier is needed: the member of the same name hides the free function.
    const OutsideChanges changes = hd::FollowOutsideChanges(workspace_);
    QStringList said;
    if (changes.history) {
        historyModel_->Reload();
        historyView_->scrollToBottom();
        UpdateCaption();
        UpdateEmptyHint();
        said << Q(kHistoryChangedOutside);
    }
    if (changes.slips) {
        slips_->ShowList();
        said << Q(kSlipsChangedOutside);
    }
    // Both messages can appear together, run into one text. With no change the panel keeps what it
    // showed.
    if (!said.isEmpty()) panels_[0]->setText(said.join(QString()));
}

void MainWindow::ShowView(const ViewState& view) {
    ShowSlipNames(view.slipNames);
    statsModel_->SetSavedRows(view.rows);
    viewPanels_->ShowSaved(view.cutoffText, view.formText);
}

// Does the work of ShowView in two parts: slip names and texts now, rows when the worker has them.
// Until then viewLoading_ is set, and closeEvent does not save over the file unless viewReplaced_
// has been set too.
void MainWindow::LoadViewInBackground(const ViewState& head) {
    ShowSlipNames(head.slipNames);
    statsModel_->SetRows({});
    // The saved texts as they were, until the rows they describe are in.
    panels_[1]->setText(Q(head.cutoffText));
    panels_[2]->setText(Q(head.formText));
    viewLoading_ = true;
    viewReplaced_ = false;
    progress_->setRange(0, 0);  // busy until the first figures come
    const auto path = files::In(env_.appDir, files::kViewStateFile);
    constexpr int kSteps = 1000;
    job_->Start(
        [this, path](const ui::BackgroundJob::Progress& progress, const JobControl& control) {
            // Shared, because the finish returned below still needs the rows after this function
            // has ended on the worker.
            auto rows = std::make_shared<std::vector<StatisticsRow>>();
            const RowSink sink{[&](std::size_t count) { rows->reserve(count); },
                               [&](SavedGridRow&& r) {
                                   // The nine cells go into the row's fields in order. SaveView
                                   // writes them in the order FieldsOf gives, so the two orders
                                   // must agree or columns change places between sessions.
                                   rows->push_back(StatisticsRow{
                                       std::move(r[0]), std::move(r[1]), std::move(r[2]),
                                       std::move(r[3]), std::move(r[4]), std::move(r[5]),
                                       std::move(r[6]), std::move(r[7]), std::move(r[8])});
                               }};
            auto view = std::make_shared<std::optional<ViewState>>(
                ReadViewState(path, sink, [&](std::size_t done, std::size_t total) {
                    // Each progress report is also a point where a cancelled read can stop; the
                    // exception leaves ReadViewState with the rows only partly filled, and they
                    // are never shown.
                    control.ThrowIfCancelled();
                    // Scaled to thousandths, so that even a huge total fits the bar's int range:
                    // 30 of 120 is reported as 250 of 1000. A total of zero gives 0 instead of a
                    // division by zero.
                    progress(total ? done * kSteps / total : 0, kSteps);
                }));
            // Catches a cancel that came after the last progress report.
            control.ThrowIfCancelled();
            return [this, view, rows] {
                // From here the view counts as read, and closing the window saves it again.
                viewLoading_ = false;
                if (*view) {
                    statsModel_->SetRows(std::move(*rows));
                    viewPanels_->ShowSaved((*view)->cutoffText, (*view)->formText);
                } else {
                    ShowView(EmptyViewState());
                }
                CompleteProgress(progress_);
            };
        },
        {[this](std::size_t done, std::size_t total) {
             // The first figures replace the 0 to 0 range, which turns the busy bar into one that
             // fills.
             progress_->setRange(0, static_cast<int>(total));
             progress_->setValue(static_cast<int>(done));
         },
         [this](const std::string& reason) {
             // The file is left as it is: the next start tries again.
             CompleteProgress(progress_);
             // viewLoading_ stays set after a failure, and this is what makes closeEvent leave the
             // file alone.
             port_->PlayCue("error");
             port_->Inform("上次保存的统计结果未能读入：" + reason);
         },
         [this] { CompleteProgress(progress_); }},
        ui::BackgroundJob::Waiting::Nobody);
}

bool MainWindow::ViewLoading() const {
    return viewLoading_;
}

// Without a tray tray_ is not set here, and closeEvent tests it before hiding the icon.
void MainWindow::AddTrayIcon() {
    if (!env_.trayAvailable || !env_.trayAvailable()) return;
    tray_ = new QSystemTrayIcon(windowIcon(), this);
    tray_->setObjectName(QStringLiteral("pichook"));
    // The title up to its first hyphen.
    tray_->setToolTip(windowTitle().section(QLatin1Char('-'), 0, 0));
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger) OnTrayLeftClick();
                if (why == QSystemTrayIcon::Context) rightMenu_->popup(QCursor::pos());
            });
    tray_->show();
}

// Place and state are stored independently, and either may be missing. With nothing stored the
// window opens maximized.
void MainWindow::RestoreWindow(const StartSettings& settings) {
    WindowShow state = WindowShow::Maximized;
    if (settings.window) {
        if (settings.window->rect) {
            const TwipRect& r = *settings.window->rect;
            const QRect pixels =
                ui::TwipRectToPixels(static_cast<int>(r.left), static_cast<int>(r.top),
                                     static_cast<int>(r.width), static_cast<int>(r.height));
            setGeometry(pixels);
            // Remembers the pixels the window really got together with the twips they came from.
            // If the geometry is the same at shutdown, CollectShutdownSettings writes those twips
            // back, so rounding cannot shift the stored place a little at each session.
            placedWindow_ = {geometry(), r};
        }
        if (settings.window->state) state = *settings.window->state;
    }
    switch (state) {
        case WindowShow::Normal:
            showNormal();
            break;
        case WindowShow::Minimized:
            showMinimized();
            break;
        case WindowShow::Maximized:
            showMaximized();
            break;
    }
}

// Takes off the 885 twips that SavedPosition adds again. At 15 twips a pixel, a stored top of 1785
// becomes 900 twips or 60 pixels, and 60 pixels go back to 900 + 885 = 1785.
void MainWindow::PlaceFrame(QWidget* frame, const FramePosition& position) {
    // Stored places count from the top of the classic client area, toolbar included.
    frame->move(ui::TwipsToPixelsX(static_cast<int>(position.left)),
                ui::TwipsToPixelsY(static_cast<int>(position.top) - 885));
    placedFrames_[frame] = {frame->pos(), position};
}

// A frame still at the pixel where PlaceFrame put it gives back its stored twips unchanged. At 15
// twips a pixel, a left of 1007 is shown at pixel 67, and converting that back would give 1005. A
// frame that was moved, or never placed, is converted from where it is now.
FramePosition MainWindow::SavedPosition(const QWidget* frame) const {
    const auto placed = placedFrames_.find(frame);
    if (placed != placedFrames_.end() && placed->second.first == frame->pos()) {
        return placed->second.second;
    }
    return FramePosition{ui::PixelsToTwipsX(frame->x()), ui::PixelsToTwipsY(frame->y()) + 885};
}

}  // namespace hd::app
