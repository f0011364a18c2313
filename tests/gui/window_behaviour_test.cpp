// The window while it runs: layout, tray, wheel paging, frames, tooltips, cues and commands.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include "app/sound_cues.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/view_state.h"
#include "store/window_layout.h"
#include "ui/look.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;
using ui::TwipsToPixelsX;
using ui::TwipsToPixelsY;

using WindowTest = GuiTest;

QStringList Captions(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(WindowTest, ResizeLayoutPlacesTheViews) {
    StartedWindow();
    window_->showNormal();
    window_->resize(1200, 800);
    QApplication::processEvents();

    const QSize client = window_->centralWidget()->size();
    LayoutInput in;
    in.windowWidth = ui::PixelsToTwipsX(client.width()) + 120;
    in.windowHeight = ui::PixelsToTwipsY(client.height()) + 2100;
    const Layout out = ComputeLayout(in);
    auto* stats = Find<QTableView>("CPtjsj");
    EXPECT_EQ(Find<QWidget>("CPhistory")->height(), TwipsToPixelsY(out.historyHeight));
    EXPECT_EQ(Find<QWidget>("Listxm")->height(), TwipsToPixelsY(out.formListHeight));
    EXPECT_EQ(stats->width(), TwipsToPixelsX(out.statsWidth));
    EXPECT_EQ(stats->horizontalScrollBarPolicy(),
              out.statsHorizontalScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(stats->columnWidth(7), TwipsToPixelsX(out.legendColumnWidth));
    EXPECT_EQ(Find<QWidget>("Listtzd")->x(), TwipsToPixelsX(out.slipListLeft));
    EXPECT_EQ(Find<QWidget>("tzh")->height(), TwipsToPixelsY(out.slipViewHeight));
    EXPECT_EQ(Find<QWidget>("jdt")->geometry(),
              ui::TwipRectToPixels(out.progress.left, out.progress.top - 885, out.progress.width,
                                   out.progress.height));
    EXPECT_EQ(Find<QProgressBar>("jdt")->value(), 100);
}

TEST_F(WindowTest, MinimizeHidesOnlyWhenATrayIconIsShown) {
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
    view.rows.assign(300, SavedGridRow{"", "形态", "项目", "1", "2", "3", "4", "5", "00001"});
    ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
    StartedWindow();
    auto* stats = Find<QTableView>("CPtjsj");
    QScrollBar* bar = stats->verticalScrollBar();
    const QPointF at(20, 20);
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
    EXPECT_LT(wheel(-60, Qt::NoModifier), page);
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
    QApplication::sendEvent(parameters, &move);
    EXPECT_EQ(parameters->pos(), before + QPoint(30, 15));
    QTest::mousePress(parameters, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(parameters->isVisible());

    auto* showBalls = Find<QCheckBox>("Check1");
    showBalls->setChecked(true);
    auto* balls = Find<QWidget>("Frame3");
    ASSERT_TRUE(balls->isVisible());
    QTest::mousePress(balls, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(balls->isVisible());
    EXPECT_FALSE(showBalls->isChecked());
}

TEST_F(WindowTest, TooltipSwitchClearsAndTellsTheyReturnNextStart) {
    StartedWindow();
    auto* history = Find<QWidget>("CPhistory");
    ASSERT_FALSE(history->toolTip().isEmpty());
    auto* off = Find<QCheckBox>("Check3");
    off->setChecked(true);
    for (const char* name :
         {"CPhistory", "Listxm", "CPtjsj", "Listtzd", "tzh", "Frame1", "Frame3", "Frame4"}) {
        EXPECT_TRUE(Find<QWidget>(name)->toolTip().isEmpty()) << name;
    }
    off->setChecked(false);
    EXPECT_EQ(
        prompts_.told,
        QStringList{QStringLiteral("好的，窗口各部件的功能提示已经开启，下次重启软件生效！")});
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
    for (const Case c : {Case{"5", true}, Case{"6", false}}) {
        WriteText(files::kBankerDragCache, "[增量]\r\n胆1拖2=x\r\n");
        text->setText(QString::fromUtf8(c.typed));
        QTest::keyRelease(text, Qt::Key_5);
        EXPECT_EQ(fs::exists(In(files::kBankerDragCache)), c.cacheKept) << c.typed;
    }
}

TEST_F(WindowTest, CuesAreSilentWhenSwitchedOffOrMissing) {
    StartedWindow();
    QSignalSpy played(&window_->Cues(), &app::SoundCues::played);
    window_->PlayCue(QStringLiteral("ok"));
    EXPECT_EQ(played.count(), 0);  // no music folder here
    CopyCues();
    window_->PlayCue(QStringLiteral("ok"));
    window_->PlayCue(QStringLiteral("error"));
    ASSERT_EQ(played.count(), 2);
    EXPECT_EQ(played[1][0].toString(), QStringLiteral("error"));
    Find<QCheckBox>("Check4")->setChecked(true);
    window_->PlayCue(QStringLiteral("ok"));
    EXPECT_EQ(played.count(), 2);
}

TEST_F(WindowTest, MenusToolbarAndRightClickMenuAreComplete) {
    StartedWindow();
    QStringList titles;
    for (QAction* menu : window_->menuBar()->actions()) titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"开奖数据", "执行统计", "组合操作", "投单操作", "关于软件"}));
    const auto menuOf = [&](int i) { return window_->menuBar()->actions()[i]->menu(); };
    EXPECT_EQ(Captions(menuOf(3)->actions()),
              (QStringList{"全选", "反选", "-", "清除未选", "-", "投单优选", "-", "投单兑奖"}));

    auto* toolbar = Find<QToolBar>("Toolbar1");
    const QList<QAction*> buttons = toolbar->actions();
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
    EXPECT_EQ(Captions(right->actions()[6]->menu()->actions()),
              (QStringList{"全部选中", "全部反选", "-", "清除未选"}));

    // Every command that is not yet built answers quietly; "参数" shows the parameter frame.
    for (int i : {1, 3, 5, 10, 12, 13, 14, 15, 16}) buttons[i]->trigger();
    EXPECT_TRUE(Find<QWidget>("Frame1")->isVisible());
    EXPECT_TRUE(prompts_.told.isEmpty());
    EXPECT_TRUE(window_->isVisible());
    buttons[18]->trigger();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(Setting("w").empty());  // closing ran the shutdown
}

}  // namespace
}  // namespace hd::test
