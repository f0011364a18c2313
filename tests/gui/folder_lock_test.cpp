// One window per data folder: a second start on a folder in use asks, a stale lock does not.
#include "app/folder_lock.h"

#include <unistd.h>

#include <QLineEdit>
#include <QProcess>
#include <QSysInfo>
#include <fstream>

#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/ini.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

// %1 takes the folder and %2 the process id. The tests compare the question with this text as a
// whole, so any change to the window's wording must be made here too.
const QString kInUse = QStringLiteral(
    "另一个华东15选5窗口正在使用此数据文件夹（%1，进程号 %2）。同时打开两个窗口会互相覆盖设置和"
    "视图。退出：关闭本窗口；仍然打开：打开本窗口，但关闭时不保存设置和视图。");

// The second window's user: Cancel on the question, so the window opens anyway.
class SecondWindowPrompts : public app::Prompts {
  public:
    QStringList questions;
    std::optional<QString> AskText(QWidget*, const QString&, const QString&,
                                   const QString&) override {
        return std::nullopt;
    }
    void Inform(QWidget*, const QString&) override {}
    // The answer true means leave and false means open anyway, the same sense as the scripted
    // confirmations of the fixture.
    bool Confirm(QWidget*, const QString& text) override {
        questions << text;
        return false;
    }
};

// Plays the other holder of a data folder with a real child process and a hand-written lock file.
// The settings start with t3=7, so reading t3 later shows whether a window saved its own value.
class FolderLockTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The first window of the folder made the orderings already.
        WriteText(files::kSettingsFile, "[s]\r\n随1=01 \r\nt3=7\r\n");
    }
    // The child is ended and waited for before the base class removes the folder, so no process
    // outlives the test.
    void TearDown() override {
        if (holder_.state() != QProcess::NotRunning) {
            holder_.kill();
            holder_.waitForFinished();
        }
        GuiTest::TearDown();
    }

    // Another program that stays alive while the test runs; returns its process id.
    qint64 StartHolder() {
        // Runs for 120 seconds unless killed. Waiting for the start matters, because ProgramName()
        // can only read the program once the child runs it.
        holder_.start(QStringLiteral("sleep"), {QStringLiteral("120")});
        EXPECT_TRUE(holder_.waitForStarted());
        return holder_.processId();
    }
    // Follows the link /proc/<pid>/exe and does not assume "sleep", since that command may be a
    // link to a program of another name. The process must still be alive when this is called.
    static std::string ProgramName(qint64 pid) {
        return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe").filename().string();
    }
    // The lock file as another program's QLockFile leaves it.
    void WriteLock(qint64 pid, const std::string& program) const {
        // Five lines in this order: process id, program name, host name, machine id, boot id. The
        // stale cases below change one of them or make the process id a dead one.
        WriteLockText(std::to_string(pid) + "\n" + program + "\n" +
                      QSysInfo::machineHostName().toStdString() + "\n" +
                      QSysInfo::machineUniqueId().toStdString() + "\n" +
                      QSysInfo::bootUniqueId().toStdString() + "\n");
    }
    void WriteLockText(const std::string& bytes) const {
        fs::create_directories(LockFile().parent_path());
        std::ofstream(LockFile(), std::ios::binary) << bytes;
    }
    fs::path LockFile() const { return In(app::kFolderLockFile); }
    std::string LockText() const {
        std::ifstream in(LockFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The folder goes in first and the process id second, in the order of %1 and %2.
    QString InUseText(qint64 pid) const {
        return kInUse.arg(QString::fromStdString(In("data").string())).arg(pid);
    }
    // A started window that claimed the folder first, as main() does.
    app::MainWindow& ClaimingWindow() {
        if (ReadIniKey("system", "user", In(files::kUserFile)).empty()) {
            WriteIniKey("system", "user", "测试员", In(files::kUserFile));
        }
        // Destroys any earlier window of the fixture first, so the claim below cannot meet that
        // window's own lock.
        NewWindow();
        EXPECT_TRUE(window_->ClaimDataFolder());
        EXPECT_TRUE(window_->Start());
        return *window_;
    }

    // Used for one child at a time: it must have finished before StartHolder() runs again.
    QProcess holder_;
};

// The lock names a living process with its right program name, so the claim must ask exactly once.
// Leaving makes the claim fail; opening anyway lets it succeed, but without the right to save.
TEST_F(FolderLockTest, FolderInUseByAnotherProcessAsks) {
    struct Case {
        bool leave;
        bool hourOld;  // a window left open for long is no less alive
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "leave " << c.leave << ", hour old " << c.hourOld);
        const qint64 pid = StartHolder();
        WriteLock(pid, ProgramName(pid));
        if (c.hourOld) {
            fs::last_write_time(LockFile(),
                                fs::file_time_type::clock::now() - std::chrono::hours(1));
        }
        // Kept byte for byte, to show at the end that neither the claim nor the window's end
        // touched a lock that belongs to another program.
        const std::string lock = LockText();
        prompts_.questions.clear();
        prompts_.confirmations = {c.leave};
        NewWindow();

        EXPECT_EQ(window_->ClaimDataFolder(), !c.leave);
        EXPECT_EQ(prompts_.questions, QStringList{InUseText(pid)});
        if (!c.leave) {
            // Opened anyway: the window works, but its shutdown keeps nothing of its own.
            EXPECT_FALSE(window_->KeepsSettings());
            WriteIniKey("system", "user", "测试员", In(files::kUserFile));
            ASSERT_TRUE(window_->Start());
            // Differs from the 7 on disk, so the check after closing would notice a save.
            Find<QLineEdit>("Text3")->setText(QStringLiteral("12"));
            CloseWindow();
            EXPECT_EQ(Setting("t3"), "7");
            EXPECT_FALSE(fs::exists(In(files::kViewStateFile)));
        }
        // Destroyed before the lock is read, so that the destructor's effect on the file is
        // covered too.
        window_.reset();
        EXPECT_EQ(LockText(), lock);  // the other program's lock stays
        holder_.kill();
        holder_.waitForFinished();
    }
}

TEST_F(FolderLockTest, SecondWindowLeavesTheFirstWindowsSettingsAlone) {
    ClaimingWindow();
    Find<QLineEdit>("Text3")->setText(QStringLiteral("9"));

    SecondWindowPrompts secondPrompts;
    // The second window gets its own environment because NewWindow() would destroy the first one.
    // The prompts are declared ahead of it and so outlive it.
    app::Environment env;
    env.appDir = appDir_;
    env.prompts = &secondPrompts;
    env.trayAvailable = [] { return false; };
    env.openUrl = [](const QUrl&) {};
    {
        app::MainWindow second(std::move(env));
        ASSERT_TRUE(second.ClaimDataFolder());
        // Both windows live in the test process, so the question names this process's own id: a
        // lock held by the same process counts as in use.
        EXPECT_EQ(secondPrompts.questions, QStringList{InUseText(getpid())});
        ASSERT_TRUE(second.Start());
        second.findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QStringLiteral("12"));
        second.close();
    }
    // Neither value has been saved: the 12 was dropped with the second window, and the 9 waits in
    // the first, which is still open. Only the close below writes the 9.
    EXPECT_EQ(Setting("t3"), "7");
    EXPECT_TRUE(fs::exists(LockFile()));  // still the first window's

    CloseWindow();
    EXPECT_EQ(Setting("t3"), "9");
    window_.reset();
    EXPECT_FALSE(fs::exists(LockFile()));  // released with the window

    prompts_.questions.clear();
    ClaimingWindow();
    EXPECT_TRUE(prompts_.questions.isEmpty());
    EXPECT_TRUE(window_->KeepsSettings());
}

TEST_F(FolderLockTest, StaleLockDoesNotBlockTheStart) {
    struct Case {
        const char* name;
        std::function<void()> leaveLock;
    };
    const Case cases[] = {
        {"holder crashed",
         [this] {
             const qint64 pid = StartHolder();
             // Read while the process lives, because its /proc entry is gone after the kill.
             // Waiting then reaps the child, so the lock written next names a process id that no
             // longer exists.
             const std::string program = ProgramName(pid);
             holder_.kill();
             holder_.waitForFinished();
             WriteLock(pid, program);
         }},
        {"its process id now another program's", [this] { WriteLock(StartHolder(), "hd15x5"); }},
        {"holder left before a reboot",
         [this] {
             const qint64 pid = StartHolder();
             // Here the process is alive and its name fits; the boot id alone marks the lock as
             // stale.
             WriteLockText(std::to_string(pid) + "\n" + ProgramName(pid) + "\n" +
                           QSysInfo::machineHostName().toStdString() + "\n" +
                           QSysInfo::machineUniqueId().toStdString() + "\nanother-boot\n");
         }},
        {"empty file", [this] { WriteLockText(""); }},
        {"no holder in it", [this] { WriteLockText("?\n"); }},
    };
    for (const auto& c : cases) {
        c.leaveLock();
        prompts_.questions.clear();
        ClaimingWindow();
        EXPECT_TRUE(prompts_.questions.isEmpty()) << c.name;
        EXPECT_TRUE(window_->KeepsSettings()) << c.name;
        // The first line of the lock holds the process id, so this shows that the window replaced
        // the stale lock with its own.
        EXPECT_EQ(LockText().substr(0, LockText().find('\n')), std::to_string(getpid())) << c.name;
        Find<QLineEdit>("Text3")->setText(QStringLiteral("12"));
        CloseWindow();
        EXPECT_EQ(Setting("t3"), "12") << c.name;
        window_.reset();
        // Puts t3 back to 7, so the 12 expected in the next case must come from that case's own
        // save.
        WriteText(files::kSettingsFile, "[s]\r\n随1=01 \r\nt3=7\r\n");
        // Two of the cases leave the child running; it must end here before the next one can be
        // started.
        if (holder_.state() != QProcess::NotRunning) {
            holder_.kill();
            holder_.waitForFinished();
        }
    }
}

}  // namespace
}  // namespace hd::test
