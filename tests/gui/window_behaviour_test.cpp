// The window while it runs: layout, tray, wheel paging, frames, tooltips, cues and commands.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QWheelEvent>
#include <cstring>

#include "app/commands.h"
#include "app/prompts.h"
#include "app/sound_cues.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/view_state.h"
#include "ui/look.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

using WindowTest = GuiTest;

// A menu line's caption without its keyboard letter "(&X)".
QString Caption(const QAction* action) {
    QString text = action->text();
    // Cuts exactly four characters: "统计(&T)" becomes "统计". A text of just "(&T)" is kept, because
    // the length must exceed four, so a caption is not cut down to nothing.
    if (text.endsWith(QLatin1Char(')')) && text.size() > 4 && text[text.size() - 4] == '(') {
        text.chop(4);
    }
    return text;
}

QStringList Captions(const QList<QAction*>& actions) {
    QStringList out;
    // Separators are kept as "-", so a comparison covers the grouping of a menu as well as its
    // order.
    for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : Caption(a));
    return out;
}

TEST_F(WindowTest, MinimizeHidesOnlyWhenATrayIconIsShown) {
    // Without a tray icon a hidden window could not be brought back, so minimizing must leave it
    // in the taskbar. Each pass starts its own window, after trayAvailable_ is set.
    for (bool tray : {false, true}) {
        trayAvailable_ = tray;
        StartedWindow();
        ASSERT_EQ(window_->TrayIconShown(), tray);
        window_->showMinimized();
        QApplication::processEvents();
        EXPECT_EQ(window_->isHidden(), tray) << tray;
        if (tray) {
            // The tray's left click brings back the state before: maximized here.
            window_->OnTrayLeftClick();
            QApplication::processEvents();
            EXPECT_TRUE(window_->isVisible());
            EXPECT_TRUE(window_->isMaximized());
        }
        CloseWindow();
    }
}

TEST_F(WindowTest, WheelPagesTheStatisticsGridOnlyForOnePlainNotch) {
    fs::create_directories(In(files::kProgramDataFolder));
    ViewState view = EmptyViewState();
    // Enough rows for more than two pages, as one check begins at twice the page step. The file is
    // saved before the window starts, which is when the rows are loaded.
    view.rows.assign(300, SavedGridRow{"", "形态", "项目", "1", "2", "3", "4", "5", "00001"});
    ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
    StartedWindow();
    auto* stats = Find<QTableView>("CPtjsj");
    QScrollBar* bar = stats->verticalScrollBar();
    const QPointF at(20, 20);
    // Sets the bar to a known place before each event, so the checks don't build on one another.
    // The delta is in Qt's eighths of a degree, 120 for one notch, and a negative one scrolls
    // down.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers mods, int from = 0) {
        bar->setValue(from);
        QWheelEvent event(at, stats->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(stats->viewport(), &event);
        return bar->value();
    };
    const int page = bar->pageStep();
    ASSERT_GT(page, 3);  // more than the three rows of an ordinary wheel step
    EXPECT_EQ(wheel(-120, Qt::NoModifier), page);
    EXPECT_EQ(wheel(120, Qt::NoModifier, 2 * page), page);
    // Half a notch is no page turn; how far it does scroll, if at all, is left open.
    EXPECT_LT(wheel(-60, Qt::NoModifier), page);
    // With Shift or Ctrl held the rows must not move at all.
    EXPECT_EQ(wheel(-120, Qt::ShiftModifier), 0);
    EXPECT_EQ(wheel(-120, Qt::ControlModifier), 0);
}

TEST_F(WindowTest, FramesDragAndCloseWithTheRightButton) {
    StartedWindow();
    window_->Execute(app::Command::ShowParameters);
    auto* parameters = Find<QWidget>("Frame1");
    ASSERT_TRUE(parameters->isVisible());
    const QPoint before = parameters->pos();
    QTest::mousePress(parameters, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 25), parameters->mapToGlobal(QPointF(40, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the frame with the left button marked as held, since a drag is told from a
    // plain move by that.
    QApplication::sendEvent(parameters, &move);
    // The frame moves by the distance from the press: 40 - 10 = 30 across and 25 - 10 = 15 down.
    EXPECT_EQ(parameters->pos(), before + QPoint(30, 15));
    // The press alone closes the frame; no release is sent.
    QTest::mousePress(parameters, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(parameters->isVisible());

    auto* showBalls = Find<QCheckBox>("Check1");
    showBalls->setChecked(true);
    auto* balls = Find<QWidget>("Frame3");
    ASSERT_TRUE(balls->isVisible());
    QTest::mousePress(balls, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(balls->isVisible());
    // Closing the panel by mouse must untick its box as well, or the box would claim a panel that
    // is not there.
    EXPECT_FALSE(showBalls->isChecked());
}

TEST_F(WindowTest, TooltipSwitchClearsAndTellsTheyReturnNextStart) {
    StartedWindow();
    auto* history = Find<QWidget>("CPhistory");
    ASSERT_FALSE(history->toolTip().isEmpty());
    auto* off = Find<QCheckBox>("Check3");
    // Ticking this box switches the tips off, and every part in the list below loses its tip at
    // once.
    off->setChecked(true);
    for (const char* name :
         {"CPhistory", "Listxm", "CPtjsj", "Listtzd", "tzh", "Frame1", "Frame3", "Frame4"}) {
        EXPECT_TRUE(Find<QWidget>(name)->toolTip().isEmpty()) << name;
    }
    // Unticking only tells of the next start. The whole list of messages is compared, so switching
    // off must have said nothing.
    off->setChecked(false);
    EXPECT_EQ(
        prompts_.told,
        QStringList{QStringLiteral("好的，窗口各部件的功能提示已经开启，下次重启软件生效！")});
    // The tip stays empty in this run, as the message says.
    EXPECT_TRUE(history->toolTip().isEmpty());
}

TEST_F(WindowTest, ChangedOmissionWindowDropsTheBankerDragCache) {
    WriteText(files::kSettingsFile, "[s]\r\n随1=x\r\nt3=5\r\n");
    StartedWindow();
    auto* text = Find<QLineEdit>("Text3");
    struct Case {
        const char* typed;
        bool cacheKept;
    };
    // The stored setting is t3=5, so typing 5 again changes nothing and the cache stays, while 6
    // makes it out of date and it is deleted.
    for (const Case c : {Case{"5", true}, Case{"6", false}}) {
        // Written afresh for each case, so that each starts with a cache to keep or lose.
        WriteText(files::kBankerDragCache, "[增量]\r\n胆1拖2=x\r\n");
        text->setText(QString::fromUtf8(c.typed));
        // Setting the text from code is not typing; the key release stands for the end of it. A
        // release inserts no character, so the same key serves both cases.
        QTest::keyRelease(text, Qt::Key_5);
        EXPECT_EQ(fs::exists(In(files::kBankerDragCache)), c.cacheKept) << c.typed;
    }
}

TEST_F(WindowTest, CuesAreSilentWhenSwitchedOffOrMissing) {
    StartedWindow();
    QSignalSpy played(&window_->Cues(), &app::SoundCues::played);
    window_->PlayCue(QStringLiteral("ok"));
    EXPECT_EQ(played.count(), 0);  // no music folder here
    // Copied while the window runs: the cue files are looked for when a cue is played, not once at
    // the start.
    CopyCues();
    window_->PlayCue(QStringLiteral("ok"));
    window_->PlayCue(QStringLiteral("error"));
    ASSERT_EQ(played.count(), 2);
    EXPECT_EQ(played[1][0].toString(), QStringLiteral("error"));
    Find<QCheckBox>("Check4")->setChecked(true);
    window_->PlayCue(QStringLiteral("ok"));
    // Still the two from before, so the third call was silenced by the box alone.
    EXPECT_EQ(played.count(), 2);
}

TEST_F(WindowTest, MenusToolbarAndRightClickMenuAreComplete) {
    StartedWindow();
    QStringList titles;
    for (QAction* menu : window_->menuBar()->actions()) titles << Caption(menu);
    EXPECT_EQ(titles,
              (QStringList{"开奖数据", "执行统计", "组合操作", "投单操作", "工具", "关于软件"}));
    const auto menuOf = [&](int i) { return window_->menuBar()->actions()[i]->menu(); };
    // Index 3 is the fourth title above, 投单操作.
    EXPECT_EQ(Captions(menuOf(3)->actions()),
              (QStringList{"全选", "反选", "-", "清除未选", "-", "投单优选", "-", "投单兑奖"}));

    auto* toolbar = Find<QToolBar>("Toolbar1");
    const QList<QAction*> buttons = toolbar->actions();
    // Separators count as actions here: 19 entries are 5 separators and 14 buttons. The indexes
    // used below depend on this order.
    ASSERT_EQ(buttons.size(), 19);
    for (int separator : {0, 2, 6, 11, 17}) EXPECT_TRUE(buttons[separator]->isSeparator());
    EXPECT_EQ(buttons[4]->text(), QStringLiteral("统计"));
    EXPECT_EQ(buttons[4]->toolTip(), QStringLiteral("执行历史统计并推荐组合参数"));

    QMenu* right = window_->RightClickMenu();
    EXPECT_EQ(right->objectName(), QStringLiteral("rightcd"));
    EXPECT_EQ(Captions(right->actions()),
              (QStringList{"更新数据", "-", "参数设置", "执行统计", "验证组合", "-", "选择组合",
                           "生成投单", "-", "选择投单", "投单优选", "投单兑奖", "-", "访问网站",
                           "在线升级", "-", "退出软件"}));
    // Index 6 is 选择组合 in the list above, counting its two separators; it opens a submenu of its
    // own.
    EXPECT_EQ(Captions(right->actions()[6]->menu()->actions()),
              (QStringList{"全部选中", "全部反选", "-", "清除未选"}));

    // "参数" shows the parameter frame.
    buttons[3]->trigger();
    EXPECT_TRUE(Find<QWidget>("Frame1")->isVisible());
    // Neither the menus nor the parameter button may have raised a message up to here.
    EXPECT_TRUE(prompts_.told.isEmpty());
    EXPECT_TRUE(window_->isVisible());
    // The last button leaves the program, so it has to be triggered after all other checks on the
    // window.
    buttons[18]->trigger();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(Setting("w").empty());  // closing ran the shutdown
}

TEST_F(WindowTest, DialogsCarryTheProgramsCaption) {
    EXPECT_EQ(app::ProgramCaption(), QStringLiteral("华东15选5遥峰数谱 V%1").arg(HD_VERSION));
    QStringList titles;
    const auto closeTheBox = [&] {
        // Must be queued before the dialog opens: the dialog call blocks, and the timer fires
        // inside the dialog's own event loop. Without it the call would wait for a person.
        QTimer::singleShot(0, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                titles << box->windowTitle();
                box->close();
            }
        });
    };
    app::DialogPrompts dialogs;
    closeTheBox();
    dialogs.Inform(nullptr, QStringLiteral("信息"));
    closeTheBox();
    dialogs.Confirm(nullptr, QStringLiteral("问题"));
    closeTheBox();
    dialogs.AskText(nullptr, {}, QStringLiteral("您叫什么名字？"), {});
    closeTheBox();
    // A question given a title of its own shows that title; the one before, with an empty title,
    // falls back to the program's caption.
    dialogs.AskText(nullptr, QStringLiteral("请手动输入2026001期开奖号码"), QStringLiteral("x"),
                    {});
    EXPECT_EQ(titles,
              (QStringList{app::ProgramCaption(), app::ProgramCaption(), app::ProgramCaption(),
                           QStringLiteral("请手动输入2026001期开奖号码")}));
}

TEST_F(WindowTest, FileErrorsAreToldInOurWords) {
    // A folder where the view-state file should be: the shutdown says why it kept nothing.
    fs::create_directories(In(files::kViewStateFile) / "kept");
    StartedWindow();
    CloseWindow();
    // One message over the start and the close together, so the start itself must not complain
    // about the folder.
    ASSERT_EQ(prompts_.told.size(), 1);
    const QString told = prompts_.told[0];
    EXPECT_TRUE(told.contains(QStringLiteral("是一个文件夹（"))) << told.toStdString();
    // The system's own wording only inside the parentheses.
    const QString system = QString::fromLocal8Bit(std::strerror(EISDIR));
    // Looks for the system's text enclosed directly by the full-width parentheses, so it can't
    // pass with that text standing elsewhere in the message.
    EXPECT_TRUE(told.contains(QStringLiteral("（") + system + QStringLiteral("）")));
}

// Answers the name question after a while, as a person typing would.
class SlowNamePrompts : public app::Prompts {
  public:
    std::optional<QString> AskText(QWidget*, const QString&, const QString&,
                                   const QString&) override {
        // More than a whole second, so that the wait would show in a display of seconds if it were
        // counted. qWait keeps handling events meanwhile.
        QTest::qWait(1500);
        return QStringLiteral("张三");
    }
    void Inform(QWidget*, const QString&) override {}
    bool Confirm(QWidget*, const QString&) override { return true; }
};

TEST_F(WindowTest, StartTimeLeavesOutTheNameQuestion) {
    SlowNamePrompts prompts;
    NewWindow(&prompts);
    ASSERT_TRUE(window_->Start());
    // With the 1.5 seconds of the answer counted in, this would read at least 1 秒. Only the
    // beginning is compared.
    EXPECT_TRUE(Find<QLabel>("StatusBar1_1")
                    ->text()
                    .startsWith(QStringLiteral("■启动用时：0 小时 0 分 0 秒")))
        << Find<QLabel>("StatusBar1_1")->text().toStdString();
}

TEST_F(WindowTest, GridCellsShowWholeTextsArrowsAndStayPutWhenClicked) {
    fs::create_directories(In(files::kProgramDataFolder));
    std::string legend;
    // Two hundred runs are far wider than the column, so this legend is cut off, while the second
    // row's "1★2" fits.
    for (int k = 0; k < 200; ++k) legend += std::to_string(k) + "★";
    ViewState view = EmptyViewState();
    view.rows = {SavedGridRow{"", "连号状态", "100", "3", "2", "3", "4", legend, "00002"},
                 SavedGridRow{"", "空区形态", "x", "9", "2", "3", "4", "1★2", "00001"}};
    ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
    StartedWindow();
    window_->showNormal();
    window_->resize(1400, 800);
    QApplication::processEvents();
    auto* grid = Find<QTableView>("CPtjsj");
    // Asks for the tip as a resting mouse would and returns the text shown, or an empty string if
    // no tip appears. The old tip is hidden first, so that it can't be taken for the new one.
    const auto tipAt = [&](int row, int column) {
        QToolTip::hideText();
        QRect cell = grid->visualRect(grid->model()->index(row, column));
        // A cell may reach beyond the visible part of the grid; its middle is taken from the part
        // in sight, where a mouse could really be.
        cell &= grid->viewport()->rect();
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        grid->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A legend cut off with "…" shows all of it; a cell whose text fits shows the grid's tip.
    EXPECT_EQ(tipAt(0, 7), ui::Q(legend));
    EXPECT_EQ(tipAt(1, 7), grid->toolTip());

    // A click on the legend does not scroll the grid sideways.
    QScrollBar* across = grid->horizontalScrollBar();
    // The check needs a grid wider than its view, since without room to scroll the bar would stay
    // at 0 anyway.
    ASSERT_GT(across->maximum(), 0);
    across->setValue(0);
    const QRect legendCell =
        grid->visualRect(grid->model()->index(1, 7)) & grid->viewport()->rect();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, legendCell.center());
    EXPECT_EQ(across->value(), 0);

    // Sorted by a header: its arrow shows the order, and a new view takes it away.
    QHeaderView* header = grid->horizontalHeader();
    // Clicks the middle of a section, away from its edges, where a press would resize the column.
    // The position takes sideways scrolling into account.
    const auto clickHeader = [&](int column) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    };
    // The rows hold 3 and 9 in this column, and its first click sorts downwards, so 9 comes to the
    // top.
    clickHeader(3);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 3);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QStringLiteral("9"));
    // This column's first click sorts upwards, so the starting order depends on the column. Both
    // rows hold 2 here, so only the arrow is checked.
    clickHeader(4);
    EXPECT_EQ(header->sortIndicatorSection(), 4);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    auto* list = Find<QListWidget>("Listxm");
    list->setCurrentRow(0);
    // A real click on the item brings the new view; its rows may come from the worker, hence the
    // wait before the arrow is checked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QApplication::processEvents();
    WaitUntilIdle();
    EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST_F(WindowTest, ProgressMovesFromTheStartOfALongJob) {
    WriteHistory(200);
    StartedWindow();
    auto* progress = Find<QProgressBar>("jdt");
    window_->Execute(app::Command::RunStatistics);
    // Checked straight after Execute, before any events are handled, so the bar is seen as it
    // stands at the very start of the job.
    ASSERT_TRUE(window_->Busy());
    // Before any figures come the bar runs as busy, not empty and grey.
    EXPECT_EQ(progress->minimum(), 0);
    // Minimum and maximum both 0 is how QProgressBar is told to show a moving busy bar.
    EXPECT_EQ(progress->maximum(), 0);
    WaitUntilIdle();
    EXPECT_GT(progress->maximum(), 0);
    // At the end the bar has a real range and is full, so the busy state must not outlast the job.
    EXPECT_EQ(progress->value(), progress->maximum());
}

}  // namespace
}  // namespace hd::test
