// The start and shutdown sequences on a real window.
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTableView>

#include "forms/random_orderings.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/settings.h"
#include "ui/look.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

using StartTest = GuiTest;

// Starts and closes real windows on a prepared folder and compares the widgets and the files with
// what was stored. Most tests write the settings, summary or view state first, since the window
// reads them as it starts, then close it and read back what the shutdown wrote. Places are stored
// in twips and shown in pixels, so the expected values go through the ui conversions. A settings
// file that already holds 随1 keeps the start from making random orderings, which is why many of
// the prepared files carry that key.
TEST_F(StartTest, FirstStartOnAnEmptyFolder) {
    prompts_.answers = {QStringLiteral("张三")};
    NewWindow();
    ASSERT_TRUE(window_->Start());

    ASSERT_EQ(prompts_.asked, QStringList{QStringLiteral("您叫什么名字？请输入您的正确姓名。")});
    EXPECT_EQ(ReadIniKey("system", "user", In(files::kUserFile)), "张三");
    EXPECT_TRUE(fs::is_directory(In("data/hd15x5")));
    const auto orderings = ReadRandomOrderings(In(files::kSettingsFile));
    // An ordering is the 15 numbers, each as two digits and a space: 15 × 3 = 45 characters.
    for (const auto& ordering : orderings) EXPECT_EQ(ordering.size(), 45u);

    auto* forms = Find<QListWidget>("Listxm");
    ASSERT_EQ(forms->count(), 1);
    EXPECT_EQ(forms->item(0)->text(), QStringLiteral("★全部形态"));
    EXPECT_EQ(Find<QLabel>("StatusBar1_2")->text(), QStringLiteral("统计截止期号：没有数据"));
    EXPECT_EQ(Find<QLabel>("StatusBar1_3")->text(), QStringLiteral("当前显示项目：没有形态 共0条"));
    EXPECT_TRUE(
        Find<QLabel>("StatusBar1_1")->text().startsWith(QStringLiteral("■启动用时：0 小时 ")));
    EXPECT_EQ(window_->windowTitle(),
              QStringLiteral("华东15选5遥峰数谱 V%1--共有历史数据 0 期").arg(HD_VERSION));
    // With nothing picked on the panel the count is that of all combinations, 5 out of 15: 3003.
    EXPECT_EQ(Find<QLabel>("Label4")->text(), QStringLiteral("投注共需 3003 注"));
    EXPECT_TRUE(window_->isMaximized());
    EXPECT_EQ(Find<QLineEdit>("Text3")->text(), QStringLiteral("1"));
}

TEST_F(StartTest, NoNameEndsTheProgramWithoutWriting) {
    // The question cancelled, then answered with an empty text; both must end the start.
    for (std::optional<QString> answer : {std::optional<QString>(), std::optional(QString())}) {
        prompts_.answers = {answer};
        NewWindow();
        EXPECT_FALSE(window_->Start());
        EXPECT_FALSE(fs::exists(In(files::kUserFile)));
        EXPECT_FALSE(fs::exists(In("data/hd15x5")));
        // Closing runs even though the start failed, and must not write the settings either.
        window_->close();
        EXPECT_FALSE(fs::exists(In(files::kSettingsFile)));
    }
}

TEST_F(StartTest, NameOutsideTheFileEncodingIsAskedAgain) {
    // The emoji has no place in the file's encoding, so the first answer brings one message and a
    // second question; the plain name is then stored.
    prompts_.answers = {QStringLiteral("李四😀"), QStringLiteral("李四")};
    NewWindow();
    ASSERT_TRUE(window_->Start());
    EXPECT_EQ(prompts_.asked.size(), 2);
    EXPECT_EQ(prompts_.told.size(), 1);
    EXPECT_EQ(ReadIniKey("system", "user", In(files::kUserFile)), "李四");
}

TEST_F(StartTest, StoredOrderingsAreKept) {
    WriteText(files::kSettingsFile, "[s]\r\n随1=01 02 03 \r\n");
    StartedWindow();
    EXPECT_EQ(Setting("随1"), "01 02 03 ");
    // One stored ordering is enough: the short 随1 is kept as it is, and the absent 随2 is not
    // filled in.
    EXPECT_EQ(Setting("随2"), "");
}

TEST_F(StartTest, ShutdownWritesEveryKeyAndTheViewState) {
    WriteText(files::kSummaryFile,
              "|连号状态|100|1|2|3|4|★|00002\r\n|空区形态|x|1|2|3|4|5|00001\r\n");
    WriteText(files::kViewStateFile,
              "统计截止期号：2026005\r\n当前显示项目：全部形态 "
              "共2条\r\n2026006期自选单-1|2026006期优选单-1\r\n"
              "√|连号状态|100|1|2|3|4|★|00002\r\n|空区形态|x|1|2|3|4|5|00001\r\n");
    // In hq each digit belongs to one position: the first is 2, a banker, the last 1, a drag, and
    // the zeros between are not picked. hqz gives the numbers at those positions, two digits each,
    // here with 02 and 01 swapped.
    WriteText(
        files::kSettingsFile,
        "[s]\r\n随1=01 \r\nxm=2\r\nt3=7\r\nc1=1\r\nch4=1\r\nc5=按球值排序\r\ncs=4000|5000\r\n"
        "hq=200000000000001\r\nhqz=020103040506070809101112131415\r\nw=0|600|450|15000|9000\r\n");
    WriteText(files::kScratchFile, "scratch");
    StartedWindow();

    // Row 0 is ★全部形态 and the two forms of the summary file follow, so xm=2 is the last row.
    EXPECT_EQ(Find<QListWidget>("Listxm")->currentRow(), 2);
    EXPECT_TRUE(Find<QCheckBox>("Check1")->isChecked());
    EXPECT_TRUE(Find<QWidget>("Frame3")->isVisible());
    EXPECT_TRUE(Find<QCheckBox>("Check4")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("Text3")->text(), QStringLiteral("7"));
    EXPECT_EQ(Find<QLabel>("Labelhsz1")->text(), QStringLiteral("02"));
    // The second digit of hq is 0. isVisibleTo asks for the label's own state within the frame,
    // whatever the frame's parents do.
    EXPECT_FALSE(Find<QLabel>("hq2")->isVisibleTo(Find<QWidget>("Frame3")));
    EXPECT_EQ(Find<QLabel>("Label4")->text(),
              QStringLiteral("投注共需 1 注"));  // one banker, one drag
    EXPECT_FALSE(window_->isMaximized());
    auto* slips = Find<QListWidget>("Listtzd");
    ASSERT_EQ(slips->count(), 2);
    EXPECT_EQ(slips->item(1)->text(), QStringLiteral("2026006期优选单-1"));
    EXPECT_EQ(Find<QTableView>("CPtjsj")->model()->rowCount(), 2);
    EXPECT_EQ(Find<QLabel>("StatusBar1_2")->text(), QStringLiteral("统计截止期号：2026005"));

    CloseWindow();
    EXPECT_EQ(Setting("hq"), "200000000000001");
    EXPECT_EQ(Setting("hqz"), "020103040506070809101112131415");
    // c3 was not in the prepared file: the shutdown writes each of these keys, with the window's
    // current state where nothing was stored. The same goes for f3 and zst below.
    EXPECT_EQ(Setting("c3"), "0");
    EXPECT_EQ(Setting("ch4"), "1");
    EXPECT_EQ(Setting("c5"), "按球值排序");
    EXPECT_EQ(Setting("xm"), "2");
    EXPECT_EQ(Setting("c1"), "1");
    EXPECT_EQ(Setting("t3"), "7");
    EXPECT_EQ(Setting("cs"), "4000|5000");
    EXPECT_EQ(Setting("f3"), "7710|1260");
    EXPECT_EQ(Setting("zst"), "6000|2520");
    EXPECT_EQ(Setting("w"), "0|600|450|15000|9000");
    // The same text as was written before the start, so loading and saving the view must lose
    // nothing, down to the empty tick of the second row.
    EXPECT_EQ(ReadTextFile(In(files::kViewStateFile)),
              "统计截止期号：2026005\r\n当前显示项目：全部形态 "
              "共2条\r\n2026006期自选单-1|2026006期优选单-1\r\n"
              "√|连号状态|100|1|2|3|4|★|00002\r\n|空区形态|x|1|2|3|4|5|00001\r\n");
    EXPECT_FALSE(fs::exists(In(files::kScratchFile)));
}

TEST_F(StartTest, RestartRestoresWhatTheUserChanged) {
    StartedWindow();
    Find<QCheckBox>("Check1")->setChecked(true);
    Find<QCheckBox>("Check3")->setChecked(true);
    Find<QLineEdit>("Text3")->setText(QStringLiteral("12"));
    // Stored heights count 885 twips more than the frame's position in its parent, so this place
    // is 3000 in the file and 2115 here.
    Find<QWidget>("Frame1")->move(ui::TwipsToPixelsX(1500), ui::TwipsToPixelsY(3000 - 885));
    // No current row is a state of its own: it is saved as -1 and must not come back as row 0.
    Find<QListWidget>("Listxm")->setCurrentRow(-1);
    // The window opens maximized on an empty folder; it has to be made normal first for the
    // geometry to become its normal place.
    window_->showNormal();
    window_->setGeometry(ui::TwipRectToPixels(1500, 1200, 18000, 12000));
    QApplication::processEvents();
    CloseWindow();
    EXPECT_EQ(Setting("xm"), "-1");

    StartedWindow();
    EXPECT_TRUE(Find<QCheckBox>("Check1")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("Check3")->isChecked());
    EXPECT_TRUE(Find<QWidget>("CPhistory")->toolTip().isEmpty());
    EXPECT_EQ(Find<QLineEdit>("Text3")->text(), QStringLiteral("12"));
    EXPECT_EQ(Find<QWidget>("Frame1")->pos(),
              QPoint(ui::TwipsToPixelsX(1500), ui::TwipsToPixelsY(3000 - 885)));
    EXPECT_EQ(Find<QListWidget>("Listxm")->currentRow(), -1);
    EXPECT_FALSE(window_->isMaximized());
    EXPECT_EQ(window_->geometry(), ui::TwipRectToPixels(1500, 1200, 18000, 12000));
}

TEST_F(StartTest, MalformedFramePlacesLeaveTheDesignPlace) {
    // A place has two fields; one or three are refused as a whole, and the design place is used
    // and then saved over the bad text.
    for (const char* stored : {"4000", "1|2|3"}) {
        WriteText(files::kSettingsFile,
                  std::string("[s]\r\n随1=x\r\ncs=") + stored + "\r\nw=0|1|2\r\n");
        StartedWindow();
        EXPECT_EQ(Find<QWidget>("Frame1")->pos(),
                  QPoint(ui::TwipsToPixelsX(3990), ui::TwipsToPixelsY(4050 - 885)))
            << stored;
        // Fewer than five fields: the state only.
        EXPECT_FALSE(window_->isMaximized()) << stored;
        CloseWindow();
        EXPECT_EQ(Setting("cs"), "3990|4050") << stored;
    }
}

// A place saved on a larger screen opens within this one, status bar and right side in sight,
// and is saved as it opened.
TEST_F(StartTest, ASavedPlaceLargerThanTheScreenIsKeptOnIt) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Begins inside the screen but is 700 pixels wider and 350 higher than the free area, so it
    // reaches past the right and bottom edges.
    const QRect saved(available.topLeft() + QPoint(40, 30), available.size() + QSize(700, 350));
    const TwipRect twips{ui::PixelsToTwipsX(saved.x()), ui::PixelsToTwipsY(saved.y()),
                         ui::PixelsToTwipsX(saved.width()), ui::PixelsToTwipsY(saved.height())};
    WriteText(files::kSettingsFile,
              "[s]\r\n随1=x\r\nw=" + WindowPlacementText(WindowShow::Normal, twips) + "\r\n");
    StartedWindow();
    EXPECT_FALSE(window_->isMaximized());
    // The frame with its title bar and borders must fit, not just the inner geometry that w
    // stores.
    EXPECT_TRUE(available.contains(window_->frameGeometry()))
        << window_->frameGeometry().width() << "x" << window_->frameGeometry().height();
    // The expected text is built from the place the window really took, not from the oversized one
    // in the file.
    const QRect shown = window_->geometry();
    CloseWindow();
    EXPECT_EQ(Setting("w"),
              WindowPlacementText(
                  WindowShow::Normal,
                  {ui::PixelsToTwipsX(shown.x()), ui::PixelsToTwipsY(shown.y()),
                   ui::PixelsToTwipsX(shown.width()), ui::PixelsToTwipsY(shown.height())}));
}

TEST_F(StartTest, WindowClosedWhileMinimizedKeepsItsLastPlacement) {
    WriteText(files::kSettingsFile, "[s]\r\n随1=x\r\nw=0|300|300|15000|9000\r\n");
    StartedWindow();
    window_->showMinimized();
    // Lets the minimized state arrive before the close; otherwise the window might still count as
    // normal and the test would prove nothing.
    QApplication::processEvents();
    CloseWindow();
    // Neither the minimized state nor its geometry may reach the file: the leading 0 and the four
    // numbers are those of the start.
    EXPECT_EQ(Setting("w"), "0|300|300|15000|9000");
}

}  // namespace
}  // namespace hd::test
