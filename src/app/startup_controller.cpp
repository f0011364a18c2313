/*
 * Takes the window from an unclaimed data folder to a running state. ClaimDataFolder comes first
 * and settles whether this window keeps its settings; Start then makes folders, gets a user name,
 * restores settings, fills the form list and loads the data. Only at the end does it arm the
 * shutdown and switch the layout on, so a start given up at the name prompt leaves both untouched.
 * The settings are read once and handed from step to step.
 */
#include "app/startup_controller.h"

#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QProgressBar>
#include <chrono>

#include "app/folder_lock.h"
#include "app/history_controller.h"
#include "app/outside_changes_controller.h"
#include "app/pane_layout.h"
#include "app/prompts.h"
#include "app/shutdown_controller.h"
#include "app/slip_controller.h"
#include "app/tray_icon.h"
#include "app/view_state_controller.h"
#include "app/window_settings.h"
#include "forms/random_orderings.h"
#include "stats/summary_file.h"
#include "store/data_folder_lock.h"
#include "store/elapsed_text.h"
#include "store/file_names.h"
#include "store/program_folders.h"
#include "store/settings.h"
#include "store/text_codec.h"
#include "ui/ball_panel.h"
#include "ui/form_list.h"
#include "ui/history_model.h"
#include "ui/look.h"
#include "workspace/folder_upkeep.h"

namespace hd::app {

using ui::Q;
using Clock = std::chrono::system_clock;

namespace {

// The error_code form does not throw, so a folder that cannot be made does not end the start here.
// A folder that already exists is no error.
void MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);  // a failure shows in later steps
}

}  // namespace

StartupController::StartupController(const Environment& env, UserPort& port, StartViews views,
                                     StartParts parts, QObject* parent)
    : QObject(parent), env_(env), port_(port), views_(views), parts_(parts) {}

// Defined here because the header only declares FolderLock, and destroying the unique_ptr needs
// the complete type.
StartupController::~StartupController() = default;

// Three results of the lock attempt lead to two answers. Held and Unavailable both go on with
// settings kept, though only Held stores the lock; InUse asks the user. A repeated call after a
// successful claim, or after the user chose to open anyway, returns true without asking again.
bool StartupController::ClaimDataFolder() {
    if (folderLock_ || !keepsSettings_) return true;  // claimed already
    auto lock = std::make_unique<FolderLock>(env_.appDir);
    switch (lock->TryHold()) {
        case FolderLock::State::Held:
            folderLock_ = std::move(lock);
            return true;
        case FolderLock::State::Unavailable:
            return true;  // a folder nobody can write to; the shutdown reports what it could not
                          // keep
        case FolderLock::State::InUse:
            break;
    }
    // The lock object that failed is still needed here, to name the process holding the folder. It
    // is dropped on return, as folderLock_ stays empty on this path.
    const QString text =
        FolderInUseText(files::In(env_.appDir, files::kDataFolder), lock->HolderPid());
    // Leaving is the default: Enter or Esc never opens a second window by accident.
    if (!env_.prompts->ChooseRisky(views_.window, text, QStringLiteral("退出"),
                                   QStringLiteral("仍然打开"))) {
        return false;
    }
    // Start passes this flag to the shutdown, so it must be settled before Start runs.
    keepsSettings_ = false;
    return true;
}

bool StartupController::Start() {
    auto startTime = Clock::now();
    MakeFolder(files::In(env_.appDir, files::kDataFolder));
    // The time the user takes to type a name is not the program's.
    const auto asked = Clock::now();
    if (!AskUserName()) return false;
    // Moves the start forward by the time spent in the prompt. Begun at 10:00:00, asked at
    // 10:00:01 and answered at 10:00:21, the start becomes 10:00:20; finishing at 10:00:23 then
    // shows three seconds, one from before the prompt and two from after it.
    startTime += Clock::now() - asked;
    // These folders are made only once there is a name, so leaving at the prompt does not create
    // them.
    MakeFolder(files::In(env_.appDir, files::kProgramDataFolder));
    MakeFolder(files::In(env_.appDir, files::kPictureFolder));

    const auto settingsFile = files::In(env_.appDir, files::kSettingsFile);
    const StartSettings settings = ReadStartSettings(settingsFile);
    parts_.settings.Restore(settings);
    parts_.history.SetChartHost(settings.chartHost);
    FillFormList(settings.formListIndex);
    LoadData(settings);
    // Written only when the settings hold no orderings yet, so existing ones are not replaced. A
    // failed write is told to the user and the start goes on.
    if (!settings.hasRandomOrderings) {
        const WriteResult written =
            ChangeDataFolder(env_.appDir, [&] { return WriteRandomOrderings(settingsFile); });
        if (!written)
            env_.prompts->Inform(views_.window, Q("随机分组未能保存：") + Q(written.error));
    }
    parts_.tray.Add(env_.trayAvailable);
    parts_.outside.Start();
    QProgressBar& progress = *views_.progress;
    // While the view is still loading the bar is left alone; otherwise it is set to full here.
    if (!parts_.view.Loading()) progress.setValue(progress.maximum());
    // From here on a close runs the shutdown and every change of size runs the resize layout;
    // it runs once for the size the window opens with.
    parts_.shutdown.Arm(keepsSettings_);
    parts_.layout.SetActive(true);
    parts_.settings.RestoreWindow(settings);
    parts_.layout.Apply();
    views_.elapsed->setText(Q("■启动用时：") + Q(ElapsedText(startTime, Clock::now())));
    port_.PlayCue("ok");
    return true;
}

// A stored name skips the prompt altogether. Otherwise the loop asks until a name is accepted:
// cancelling or an empty answer returns false, a refused name gives the reason and asks again. A
// name that cannot be saved is still accepted for this start, after a message.
bool StartupController::AskUserName() {
    std::string userName = StoredUserName(env_.appDir);
    while (userName.empty()) {
        const auto answer =
            env_.prompts->AskText(views_.window, {}, Q("您叫什么名字？请输入您的正确姓名。"), {});
        if (!answer || answer->isEmpty()) return false;
        const std::string name = answer->toStdString();
        if (const auto refusal = UserNameRefusal(name)) {
            env_.prompts->Inform(views_.window, Q(refusal->reason));
            continue;
        }
        const WriteResult written = SaveUserName(env_.appDir, name);
        if (!written) env_.prompts->Inform(views_.window, Q("姓名未能保存：") + Q(written.error));
        userName = name;
    }
    return true;
}

// Row 0 is the entry for all forms, so the summary's first form is on row 1. With three forms
// there are four rows and indexes 0 to 3 select one, -1 clears the selection, and another value,
// such as 4 from a longer earlier list, leaves the selection as it is after filling.
void StartupController::FillFormList(long long selectedIndex) {
    ui::FormList& list = *views_.formList;
    list.clear();
    list.addItem(QStringLiteral("★全部形态"));
    QStringList names;
    const auto summary = files::In(env_.appDir, files::kSummaryFile);
    for (const auto& name : SummaryFormNames(ReadTextFile(summary, kRowsFileReadLimit))) {
        names << Q(name);
    }
    list.addItems(names);
    // The range is checked on the long long, before the cast, so a huge stored index cannot be
    // narrowed into a valid row.
    if (selectedIndex >= 0 && selectedIndex < list.count()) {
        list.setCurrentRow(static_cast<int>(selectedIndex));
    } else if (selectedIndex == -1) {
        list.setCurrentRow(-1);
    }
}

void StartupController::LoadData(const StartSettings& settings) {
    views_.ballPanel->SetState(settings.ballPanel);
    views_.historyModel->SetPictures(
        QPixmap(QString::fromStdString(ShippedFile(env_.appDir, files::kBallPicture610).string())),
        QPixmap(QString::fromStdString(ShippedFile(env_.appDir, files::kBallPicture).string())));
    parts_.history.Load();
    parts_.view.Load();
    parts_.slips.ShowHint();
    parts_.history.ShowCount();
}

}  // namespace hd::app
