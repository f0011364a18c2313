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

#include "app/history_controller.h"
#include "app/main_window.h"
#include "app/prompts.h"
#include "app/sound_cues.h"
#include "forms/random_orderings.h"
#include "stats/summary_file.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "ui/ball_panel.h"
#include "ui/drag_frame.h"
#include "ui/history_model.h"
#include "ui/look.h"
#include "ui/statistics_model.h"

namespace hd::app {

using ui::Q;
namespace {

void MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);  // a failure shows in later steps
}

}  // namespace

bool MainWindow::Start() {
    startTime_ = std::chrono::system_clock::now();
    MakeFolder(files::In(env_.appDir, files::kDataFolder));
    if (!AskUserName()) return false;
    MakeFolder(files::In(env_.appDir, files::kProgramDataFolder));
    MakeFolder(files::In(env_.appDir, files::kPictureFolder));

    const StartSettings settings = ReadStartSettings(settingsFile_);
    RestoreSettings(settings);
    FillFormList(settings.formListIndex);
    LoadData(settings);
    if (!settings.hasRandomOrderings) {
        const WriteResult written = WriteRandomOrderings(settingsFile_);
        if (!written) env_.prompts->Inform(this, Q("随机分组未能保存：") + Q(written.error));
    }
    AddTrayIcon();
    progress_->setValue(progress_->maximum());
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

bool MainWindow::AskUserName() {
    const auto userFile = files::In(env_.appDir, files::kUserFile);
    userName_ = ReadIniKey(keys::kUserSection, keys::kUser, userFile);
    while (userName_.empty()) {
        const auto answer =
            env_.prompts->AskText(this, {}, Q("您叫什么名字？请输入您的正确姓名。"), {});
        if (!answer || answer->isEmpty()) return false;
        const std::string name = answer->toStdString();
        // The name goes into a file and onto every slip: it must survive the file encoding.
        if (name.find_first_of("\r\n") != std::string::npos || !IsStorableText(name)) {
            env_.prompts->Inform(this, Q("姓名中含有无法保存的字符，请重新输入。"));
            continue;
        }
        const WriteResult written = WriteIniKey(keys::kUserSection, keys::kUser, name, userFile);
        if (!written) env_.prompts->Inform(this, Q("姓名未能保存：") + Q(written.error));
        userName_ = name;
    }
    return true;
}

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

void MainWindow::FillFormList(long long selectedIndex) {
    formList_->clear();
    formList_->addItem(QStringLiteral("★全部形态"));
    QStringList names;
    for (const auto& name :
         SummaryFormNames(ReadTextFile(files::In(env_.appDir, files::kSummaryFile)))) {
        names << Q(name);
    }
    formList_->addItems(names);
    if (selectedIndex >= 0 && selectedIndex < formList_->count()) {
        formList_->setCurrentRow(static_cast<int>(selectedIndex));
    } else if (selectedIndex == -1) {
        formList_->setCurrentRow(-1);
    }
}

void MainWindow::LoadData(const StartSettings& settings) {
    ballPanel_->SetState(settings.ballPanel);

    historyModel_->SetPictures(
        QPixmap(QString::fromStdString(files::In(env_.appDir, files::kBallPicture610).string())),
        QPixmap(QString::fromStdString(files::In(env_.appDir, files::kBallPicture).string())));
    history_->Load();

    ShowView(LoadViewState(files::In(env_.appDir, files::kViewStateFile)));
    slipView_->setPlainText(Q("点击上面一份投注单，在此查看该投注单中的投注号码"));
}

void MainWindow::ShowView(const ViewState& view) {
    panels_[1]->setText(Q(view.cutoffText));
    panels_[2]->setText(Q(view.formText));
    slipList_->clear();
    for (const auto& name : view.slipNames) {
        auto* item = new QListWidgetItem(Q(name), slipList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    statsModel_->SetSavedRows(view.rows);
}

void MainWindow::AddTrayIcon() {
    if (!env_.trayAvailable || !env_.trayAvailable()) return;
    tray_ = new QSystemTrayIcon(windowIcon(), this);
    tray_->setObjectName(QStringLiteral("pichook"));
    tray_->setToolTip(windowTitle().section(QLatin1Char('-'), 0, 0));
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger) OnTrayLeftClick();
                if (why == QSystemTrayIcon::Context) rightMenu_->popup(QCursor::pos());
            });
    tray_->show();
}

void MainWindow::RestoreWindow(const StartSettings& settings) {
    WindowShow state = WindowShow::Maximized;
    if (settings.window) {
        if (settings.window->rect) {
            const TwipRect& r = *settings.window->rect;
            const QRect pixels =
                ui::TwipRectToPixels(static_cast<int>(r.left), static_cast<int>(r.top),
                                     static_cast<int>(r.width), static_cast<int>(r.height));
            setGeometry(pixels);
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

void MainWindow::PlaceFrame(QWidget* frame, const FramePosition& position) {
    // Stored places count from the top of the classic client area, toolbar included.
    frame->move(ui::TwipsToPixelsX(static_cast<int>(position.left)),
                ui::TwipsToPixelsY(static_cast<int>(position.top) - 885));
    placedFrames_[frame] = {frame->pos(), position};
}

FramePosition MainWindow::SavedPosition(const QWidget* frame) const {
    const auto placed = placedFrames_.find(frame);
    if (placed != placedFrames_.end() && placed->second.first == frame->pos()) {
        return placed->second.second;
    }
    return FramePosition{ui::PixelsToTwipsX(frame->x()), ui::PixelsToTwipsY(frame->y()) + 885};
}

}  // namespace hd::app
