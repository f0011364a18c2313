// Stop signals close the window through its own shutdown, so settings and view state are kept.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "app/shutdown_signals.h"
// GCC 12 takes the fixture's copy of a std::optional<QString> for maybe uninitialised in this
// unit (a false alarm that depends on what else the unit inlines).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "gui/gui_fixture.h"
#pragma GCC diagnostic pop
#include "store/file_names.h"
#include "store/ini.h"
#include "store/view_state.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

class StopSignalTest : public GuiTest {
  protected:
    void TearDown() override {
        signals_.reset();  // the default actions again before anything else can raise
        GuiTest::TearDown();
    }

    void CatchSignals() {
        signals_ = std::make_unique<app::ShutdownSignals>(window_.get());
        ASSERT_TRUE(signals_->Catching());
        closes_ = 0;
        QObject::connect(signals_.get(), &app::ShutdownSignals::windowClosed,
                         [this] { ++closes_; });
    }
    // The bound only keeps a lost signal from hanging the suite; it is no timing check.
    bool WaitForClose() {
        return QTest::qWaitFor([this] { return closes_ > 0; }, 60000);
    }

    std::unique_ptr<app::ShutdownSignals> signals_;
    int closes_ = 0;
};

TEST_F(StopSignalTest, EachSignalClosesThroughTheShutdown) {
    struct Case {
        const char* name;
        std::vector<int> raised;
    };
    const Case cases[] = {
        {"SIGTERM", {SIGTERM}},
        {"SIGINT", {SIGINT}},
        {"SIGHUP", {SIGHUP}},
        // A session's end sends SIGTERM and SIGHUP at once: one close, not two.
        {"SIGTERM+SIGHUP", {SIGTERM, SIGHUP}},
        {"SIGINT twice", {SIGINT, SIGINT}},
    };
    for (const auto& c : cases) {
        fs::remove_all(appDir_);
        WriteText(files::kSettingsFile, "[s]\r\n随1=01 \r\nt3=7\r\n");
        StartedWindow();
        CatchSignals();
        Find<QLineEdit>("Text3")->setText(QStringLiteral("12"));

        for (const int signal : c.raised) ASSERT_EQ(std::raise(signal), 0) << c.name;
        ASSERT_TRUE(WaitForClose()) << c.name;
        QTest::qWait(50);  // room for a wrongly repeated close

        EXPECT_EQ(closes_, 1) << c.name;
        EXPECT_FALSE(window_->isVisible()) << c.name;
        EXPECT_EQ(Setting("t3"), "12") << c.name;
        EXPECT_EQ(Setting("随1"), "01 ") << c.name;
        EXPECT_TRUE(fs::is_regular_file(In(files::kViewStateFile))) << c.name;
        signals_.reset();
    }
}

TEST_F(StopSignalTest, SignalDuringARunCancelsItThenCloses) {
    WriteHistory(3000);
    StartedWindow();
    CatchSignals();
    window_->Execute(app::Command::RunStatistics);  // the scripted question says OK
    ASSERT_TRUE(window_->Busy());
    ASSERT_EQ(std::raise(SIGTERM), 0);

    ASSERT_TRUE(WaitForClose());
    EXPECT_FALSE(window_->Busy());
    // The run was stopped: no summary file, and the view keeps what it showed before.
    EXPECT_FALSE(fs::exists(In(files::kSummaryFile)));
    EXPECT_EQ(LoadViewState(In(files::kViewStateFile)).rows.size(), 1u);
}

// Shows information in a real modal box, as the program does; asks nothing.
class ModalInformPrompts : public app::Prompts {
  public:
    QStringList told;
    std::optional<QString> AskText(QWidget*, const QString&, const QString&,
                                   const QString&) override {
        return std::nullopt;
    }
    void Inform(QWidget* parent, const QString& text) override {
        told << text;
        app::DialogPrompts().Inform(parent, text);
    }
    bool Confirm(QWidget*, const QString&) override { return true; }
};

TEST_F(StopSignalTest, ASecondSignalDismissesTheShutdownsMessageBox) {
    // A folder in the view-state file's place: the shutdown cannot keep the view and says so in
    // a box that nobody answers.
    fs::create_directories(In(files::kViewStateFile));
    WriteText(files::kUserFile, "[system]\r\nuser=测试员\r\n");
    ModalInformPrompts prompts;
    NewWindow(&prompts);
    ASSERT_TRUE(window_->Start());
    ASSERT_TRUE(prompts.told.isEmpty());
    CatchSignals();
    Find<QLineEdit>("Text3")->setText(QStringLiteral("12"));

    bool secondRaised = false;
    bool gaveUp = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!secondRaised && QApplication::activeModalWidget()) {
            secondRaised = true;
            std::raise(SIGHUP);
        }
    });
    watch.start(20);
    // Should the box stay, the suite goes on and the test fails.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        gaveUp = true;
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    giveUp.start(30000);

    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(WaitForClose());
    EXPECT_TRUE(secondRaised);
    EXPECT_FALSE(gaveUp);
    ASSERT_EQ(prompts.told.size(), 1);
    EXPECT_TRUE(prompts.told[0].startsWith(QStringLiteral("设置未能保存：")));
    EXPECT_EQ(Setting("t3"), "12");  // the settings were kept before the box
    EXPECT_EQ(closes_, 1);
}

}  // namespace
}  // namespace hd::test
