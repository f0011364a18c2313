// 旋转矩阵 in the real window: the dialog takes the ball panel's numbers, makes the wheel on the
// worker and shows what it found, and the slip becomes the slip list's current item and the
// view's text; typed numbers that make no wheel are refused, and Cancel stops a long search.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include "app/sound_cues.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/ini.h"
#include "store/settings.h"
#include "ui/wheel_dialog.h"

namespace hd::test {
namespace {

// Opens the dialog from its menu action, fills in numbers, hit and keep, presses the make button
// and reads the outcome from the dialog, the slip list and the text view. An accepted request runs
// on the worker, so its outcome may be read only after WaitUntilIdle, while a refusal is there at
// once. History and cue files are in place before SetUp starts the window.
class WheelTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        WriteHistory(20);
        CopyCues();
        StartedWindow();
        // Attached after the start, so cues played while starting are not recorded.
        cues_ = std::make_unique<QSignalSpy>(&window_->Cues(), &app::SoundCues::played);
    }
    ui::WheelDialog* Open() {
        QAction* menu = window_->findChild<QAction*>("xzjz");
        EXPECT_TRUE(menu && menu->isEnabled());
        // The action must return with the dialog still open; a dialog that blocked here would keep
        // the test from ever reaching its fields.
        if (menu) menu->trigger();
        return window_->findChild<ui::WheelDialog*>("xzjzDialog");
    }
    // This name hides the fixture's In, which makes paths, so a path needs GuiTest::In in this
    // class.
    template <typename T>
    T* In(ui::WheelDialog* dialog, const char* name) {
        T* found = dialog->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Ask(ui::WheelDialog* dialog, const QString& numbers, int hit, int keep) {
        In<QLineEdit>(dialog, "wheelNumbers")->setText(numbers);
        // QSpinBox clamps a value to its range, so a test must pass numbers the box accepts or it
        // asks for another wheel.
        In<QSpinBox>(dialog, "wheelHit")->setValue(hit);
        In<QSpinBox>(dialog, "wheelKeep")->setValue(keep);
        QTest::mouseClick(In<QPushButton>(dialog, "wheelMake"), Qt::LeftButton);
    }
    QString Result(ui::WheelDialog* dialog) { return In<QLabel>(dialog, "wheelResult")->text(); }
    std::unique_ptr<QSignalSpy> cues_;
};

TEST_F(WheelTest, MakesTheWheelOfTheNumbersAndShowsItsSlip) {
    ui::WheelDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The panel starts with every number picked.
    EXPECT_EQ(dialog->Numbers(), "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15");

    // Seven numbers hold 21 pairs and a ticket of five covers 10 of them, so no fewer than 3
    // tickets can do; 3 tickets at 2 yuan make the 6 yuan below.
    Ask(dialog, "02 04 06 08 10 12 14", 2, 2);
    WaitUntilIdle();
    // The comparison stops before the time used, which differs from run to run.
    EXPECT_TRUE(Result(dialog).startsWith("旋转7码中2保2：3注（理论下界3注，贪心法3注），用时"))
        << Result(dialog).toStdString();
    auto* list = Find<QListWidget>("Listtzd");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->text().endsWith("期旋转7码中2保2-1"))
        << list->item(0)->text().toStdString();
    const QString shown = Find<QTextEdit>("tzh")->toPlainText();
    EXPECT_TRUE(
        shown.contains("投注形态：旋转7码中2保2\n投注组合：02 04 06 08 10 12 14 \n"
                       "投注金额：3注×2元/注=6元"))
        << shown.toStdString();
    EXPECT_TRUE(TakeCues(*cues_).contains("ok"));
    EXPECT_TRUE(In<QPushButton>(dialog, "wheelMake")->isEnabled());
}

TEST_F(WheelTest, NumbersThatMakeNoWheelAreRefused) {
    ui::WheelDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Ask(dialog, "01 02 03 04 05", 3, 3);
    // Five numbers are below the least of 6, and the refusal comes before any work is handed to
    // the worker, so no wait is needed.
    EXPECT_FALSE(window_->Busy());
    EXPECT_EQ(prompts_.told, QStringList{"旋转矩阵要选6到15个不同的号码（01到15），现在是5个。"});
    EXPECT_EQ(Find<QListWidget>("Listtzd")->count(), 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(WheelTest, CancelStopsALongSearchAndListsNothing) {
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, kWheelSecondsKey, "600",
                            GuiTest::In(files::kSettingsFile)));
    ui::WheelDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // Fifteen numbers hold 1365 groups of four and a ticket covers 5 of them, so at least 273
    // tickets are needed. Together with the limit of 600 seconds this keeps the search running
    // until Cancel is pressed.
    Ask(dialog, "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15", 4, 4);
    ASSERT_TRUE(window_->Busy());
    auto* cancel = In<QPushButton>(dialog, "wheelCancel");
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(In<QPushButton>(dialog, "wheelMake")->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Cancel only asks the worker to stop; the result line and the buttons are settled once it has
    // done so.
    WaitUntilIdle();
    EXPECT_EQ(Result(dialog), "■操作已取消");
    EXPECT_EQ(Find<QListWidget>("Listtzd")->count(), 0);
    EXPECT_TRUE(In<QPushButton>(dialog, "wheelMake")->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
}

}  // namespace
}  // namespace hd::test
