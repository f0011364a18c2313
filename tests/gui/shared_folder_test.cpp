// The window and hd15x5-cli on one folder: the window takes in what the command line changed,
// keeps it at shutdown, and asks before it opens beside another window.
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "app/prompts.h"
#include "gui_fixture.h"
#include "store/file_names.h"
#include "store/history.h"
#include "test_support/cli_run.h"
#include "tickets/slip_list.h"
#include "ui/status_panel.h"
#include "workspace/workspace.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

// Runs hd15x5-cli against the folder of a live window and checks that neither side loses the
// other's changes. A command acts on appDir_, the folder the window works in; the test then pumps
// events until the window has taken the change in, and at the end closes it and reads the files
// back. The other test needs no window: it answers a modal question with key presses queued
// beforehand.
class SharedFolderWindowTest : public GuiTest {
  protected:
    testing_support::CommandOutcome Cli(const std::string& words) const {
        return testing_support::Cli(testing_support::DirOption(appDir_) + " " + words);
    }
    QStringList SlipNames() {
        QStringList names;
        auto* list = Find<QListWidget>("Listtzd");
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }
    // Lets the window notice the files changed; true once `done` holds.
    template <typename Done>
    bool Eventually(Done done) {
        // Five seconds at the longest. The condition is asked once more after the loop, so a
        // change that arrives in the last round still counts.
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return done();
    }
};

TEST_F(SharedFolderWindowTest, WhatTheCommandLineAddsIsShownAndOutlivesTheWindow) {
    WriteHistory(60);
    StartedWindow();
    const std::string next = NextPeriodText(window_->Draws());
    // Counted before the draw is added, so the later check for one row more does not depend on how
    // many rows the table gives 60 draws.
    const int rows = Find<QTableView>("CPhistory")->model()->rowCount();

    const auto slip = Cli("slip --own '' '01 02 03 04 05 06 '");
    ASSERT_EQ(slip.status, 0) << slip.out;
    // The first line of the output is the slip's path; its stem, without folder and extension, is
    // the name the list shows.
    const QString slipName =
        QString::fromStdString(fs::path(slip.out.substr(0, slip.out.find('\n'))).stem().string());
    const auto added = Cli("add '" + next + " 02 04 06 08 10 '");
    ASSERT_EQ(added.status, 0) << added.out;

    // The slip and the draw are waited for separately, as either may show up first.
    EXPECT_TRUE(Eventually([&] { return SlipNames().contains(slipName); }));
    EXPECT_TRUE(Eventually([&] { return window_->Draws().size() == 61; }));
    EXPECT_EQ(Find<QTableView>("CPhistory")->model()->rowCount(), rows + 1);
    const QString status = Find<ui::StatusPanel>("StatusBar1_1")->text();
    EXPECT_TRUE(status.contains(QString::fromUtf8(kHistoryChangedOutside.data())))
        << status.toStdString();

    // The window's own entry follows the command line's draw, not the one it first saw.
    prompts_.answers = {
        QString::fromStdString(NextPeriodText(window_->Draws()) + " 01 03 05 07 09 ")};
    // The queued answer was built from the 61 draws the window now holds, so its period comes
    // right after the command line's: 60 written, one added, one entered by hand, 62.
    window_->EnterDrawByHand();
    EXPECT_EQ(window_->Draws().size(), 62u);

    // Another slip after the window last looked: the shutdown keeps it too.
    const auto late = Cli("slip --own '' '07 08 09 10 11 12 '");
    ASSERT_EQ(late.status, 0) << late.out;
    const std::string lateName = fs::path(late.out.substr(0, late.out.find('\n'))).stem().string();
    // The test pumps no events between the late slip and this close, so the shutdown itself has to
    // find the name in the file and keep it.
    CloseWindow();
    const std::vector<std::string> listed = LoadSlipList(In(files::kViewStateFile)).Names();
    EXPECT_NE(std::find(listed.begin(), listed.end(), slipName.toStdString()), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), lateName), listed.end());
    EXPECT_EQ(LoadHistoryStore(In(files::kHistoryStore)).history.size(), 62u);
}

TEST_F(SharedFolderWindowTest, TheFolderInUseQuestionLeavesOnEnterAndEsc) {
    app::DialogPrompts prompts;
    for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
        // ChooseRisky blocks until it is answered, so the key press has to be queued first; the
        // timer fires inside the box's own event loop.
        QTimer::singleShot(0, [key] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            // Sent straight to the box, so the result does not hang on which window has the
            // keyboard focus.
            QApplication::sendEvent(box, &press);
        });
        EXPECT_FALSE(prompts.ChooseRisky(nullptr, QStringLiteral("同一文件夹"),
                                         QStringLiteral("退出"), QStringLiteral("仍然打开")))
            << key;
    }
}

}  // namespace
}  // namespace hd::test
