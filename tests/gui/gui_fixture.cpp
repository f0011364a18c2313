/*
 * Gives each window test a data folder of its own and a main window whose prompts, tray and link
 * opening are replaced by the fixture. A test writes its files first, then starts the window, acts
 * on it and closes it. The window is destroyed before its folder is removed.
 */
#include "gui/gui_fixture.h"

#include <QTest>

#include "store/file_names.h"
#include "store/ini.h"
#include "store/sample_history.h"

namespace hd::test {

namespace fs = std::filesystem;

// Records the question even when it is cancelled. An empty queue and an empty answer both mean
// Cancel.
std::optional<QString> ScriptedPrompts::AskText(QWidget*, const QString& title,
                                                const QString& prompt, const QString& proposal) {
    asked << prompt;
    titles << title;
    proposals << proposal;
    if (answers.empty()) return std::nullopt;
    const bool cancelled = !answers.front().has_value();
    // Copied before the pop, which destroys the front entry.
    const QString text = answers.front().value_or(QString());
    answers.pop_front();
    if (cancelled) return std::nullopt;
    return text;
}

void GuiTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    appDir_ = fs::temp_directory_path() /
              (std::string("hd_gui_") + info->test_suite_name() + "_" + info->name());
    // Clears what a run that broke off may have left under the same test name.
    fs::remove_all(appDir_);
    fs::create_directories(appDir_);
}

void GuiTest::TearDown() {
    window_.reset();
    fs::remove_all(appDir_);
}

// Ends the old window before building the new one, so two never share the folder through this
// call. The window is not started yet, which leaves room to claim the folder first.
app::MainWindow& GuiTest::NewWindow(app::Prompts* prompts) {
    window_.reset();
    app::Environment env;
    env.appDir = appDir_;
    env.prompts = prompts ? prompts : &prompts_;
    env.trayAvailable = [this] { return trayAvailable_; };
    env.openUrl = [this](const QUrl& url) { opened_ << url; };
    window_ = std::make_unique<app::MainWindow>(std::move(env));
    return *window_;
}

// Starts without claiming the data folder. A user name already on disk is kept.
app::MainWindow& GuiTest::StartedWindow() {
    if (ReadIniKey("system", "user", In(files::kUserFile)).empty()) {
        fs::create_directories(In("data"));
        WriteIniKey("system", "user", "测试员", In(files::kUserFile));
    }
    NewWindow();
    EXPECT_TRUE(window_->Start());
    QApplication::processEvents();
    return *window_;
}

// Closes the window but keeps the object, so a test can still look at it or destroy it later.
void GuiTest::CloseWindow() {
    window_->close();
    QApplication::processEvents();
}

void GuiTest::WaitUntilIdle() {
    // The bound only keeps a broken run from hanging the suite; it is no timing check.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window_->Busy(); }, 120000));
    QApplication::processEvents();
}

void GuiTest::WriteHistory(std::size_t draws, std::uint64_t seed) const {
    fs::create_directories(In(files::kHistoryStore).parent_path());
    ASSERT_TRUE(WriteHistoryStore(In(files::kHistoryStore), GenerateHistory(draws, seed)));
}

fs::path GuiTest::In(std::string_view relative) const {
    return files::In(appDir_, relative);
}

void GuiTest::WriteText(std::string_view relative, std::string_view utf8) const {
    fs::create_directories(In(relative).parent_path());
    ASSERT_TRUE(WriteTextFile(In(relative), utf8));
}

std::string GuiTest::Setting(std::string_view key) const {
    return ReadIniKey("s", key, In(files::kSettingsFile));
}

void GuiTest::CopyCues() const {
    fs::create_directories(In(files::kMusicFolder));
    for (const auto& entry : fs::directory_iterator(fs::path(HD_ASSET_DIR) / "music")) {
        // Overwriting is needed because a test may start several windows on the same folder, and
        // copying onto an existing file would otherwise throw.
        fs::copy_file(entry.path(), In(files::kMusicFolder) / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
}

void ClickListItem(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
}

// Unlike a plain read of the spy, this empties it, so the next call returns only newer cues.
QStringList TakeCues(QSignalSpy& cues) {
    QStringList names;
    for (const auto& call : cues) names << call[0].toString();
    cues.clear();
    return names;
}

}  // namespace hd::test
