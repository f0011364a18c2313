// 生成投单 and the slip list in the real window: slips made on the worker from the ticked rows,
// the list with its ticks and bulk commands, the coloured view, and the names kept over a
// restart.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "app/sound_cues.h"
#include "forms/catalogue.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/view_state.h"
#include "tickets/slip_files.h"
#include "tickets/slip_list.h"
#include "ui/look.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

class SlipsTest : public GuiTest {
  protected:
    // A started window whose grid shows the first rows of a run on 120 draws, the rows at
    // `ticked` ticked.
    void StartWithRun(std::vector<std::size_t> ticked) {
        WriteHistory(120);
        RunContext context{LoadHistoryStore(In(files::kHistoryStore)).history};
        auto rows = RunStatistics(context).rows;
        rows.resize(6);
        ViewState view = EmptyViewState();
        view.rows.clear();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].tick = std::find(ticked.begin(), ticked.end(), i) != ticked.end() ? "√" : "";
            view.rows.push_back(rows[i].Fields());
        }
        rows_ = rows;
        fs::create_directories(In(files::kProgramDataFolder));
        ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
        CopyCues();
        StartedWindow();
        cues_ = std::make_unique<QSignalSpy>(&window_->Cues(), &app::SoundCues::played);
    }
    QListWidget* List() { return Find<QListWidget>("Listtzd"); }
    QTextEdit* View() { return Find<QTextEdit>("tzh"); }
    QStringList Names() {
        QStringList names;
        for (int i = 0; i < List()->count(); ++i) names << List()->item(i)->text();
        return names;
    }
    std::string Ticks() {
        std::string s;
        for (int i = 0; i < List()->count(); ++i) {
            s += List()->item(i)->checkState() == Qt::Checked ? 'x' : '.';
        }
        return s;
    }
    void ClickName(int row) { ClickListItem(List(), row); }
    QStringList Cues() { return TakeCues(*cues_); }

    std::vector<StatisticsRow> rows_;
    std::unique_ptr<QSignalSpy> cues_;
};

TEST_F(SlipsTest, TickedRowsBecomeSlipsInTheListAndTheViewShowsThem) {
    StartWithRun({1, 4});
    window_->Execute(app::Command::MakeSlips);
    WaitUntilIdle();

    ASSERT_EQ(Names().size(), 2);
    const std::string period = Names()[0].left(7).toStdString();  // the next period
    EXPECT_EQ(Names()[0].toStdString(),
              CompleteSlipName(period, rows_[1].formName, rows_[1].itemText));
    EXPECT_EQ(Names()[1].toStdString(),
              CompleteSlipName(period, rows_[4].formName, rows_[4].itemText));
    for (const QString& name : Names()) {
        EXPECT_TRUE(fs::exists(SlipFileOf(appDir_, name.toStdString()).path)) << name.toStdString();
    }
    EXPECT_EQ(List()->currentRow(), 1);  // the last one made
    EXPECT_EQ(Cues(), (QStringList{"start", "success"}));
    EXPECT_TRUE(Find<QLabel>("StatusBar1_1")->text().startsWith(QStringLiteral("■组号用时：")));

    // A click shows the slip: the head black, the combinations red.
    ClickName(0);
    EXPECT_EQ(Cues(), QStringList{"ok"});
    const QString text = View()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("技术支持：华东15选5遥峰数谱"))) << text.toStdString();
    QTextCursor cursor(View()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::PreviousBlock);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    EXPECT_EQ(cursor.charFormat().foreground().color(), ui::ColorFromBgr(kSlipLinesColour));
    QTextCursor head(View()->document());
    head.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    EXPECT_EQ(head.charFormat().foreground().color(), ui::ColorFromBgr(kSlipHeadColour));
}

TEST_F(SlipsTest, BulkCommandsTickAndClearAndTheListOutlivesARestart) {
    StartWithRun({0, 2, 3});
    window_->Execute(app::Command::MakeSlips);
    WaitUntilIdle();
    ASSERT_EQ(Names().size(), 3);
    const QStringList made = Names();

    window_->Execute(app::Command::SelectAllSlips);
    EXPECT_EQ(Ticks(), "xxx");
    EXPECT_EQ(View()->toPlainText().toStdString(), kSlipViewHint);
    // The user unticks the second by its box; 反选 leaves it alone ticked.
    List()->item(1)->setCheckState(Qt::Unchecked);
    window_->Execute(app::Command::InvertSlips);
    EXPECT_EQ(Ticks(), ".x.");

    Cues();
    window_->Execute(app::Command::ClearUnselectedSlips);
    EXPECT_EQ(Names(), QStringList{made[1]});
    EXPECT_EQ(Cues(), QStringList{"2"});
    EXPECT_FALSE(fs::exists(SlipFileOf(appDir_, made[0].toStdString()).path));
    EXPECT_TRUE(fs::exists(SlipFileOf(appDir_, made[1].toStdString()).path));
    EXPECT_FALSE(fs::exists(SlipFileOf(appDir_, made[2].toStdString()).path));

    CloseWindow();
    EXPECT_EQ(LoadSlipList(In(files::kViewStateFile)).Names(),
              std::vector<std::string>{made[1].toStdString()});
    StartedWindow();
    EXPECT_EQ(Names(), QStringList{made[1]});
    EXPECT_EQ(Ticks(), ".");
}

TEST_F(SlipsTest, WithNothingTickedOnlyTheShownPanelsPickMakesASlip) {
    // Two bankers and four drags on the panel, which the saved settings show.
    WriteText(files::kSettingsFile, "[s]\r\nc1=1\r\nhq=221111000000000\r\n");
    StartWithRun({});
    window_->Execute(app::Command::MakeSlips);
    WaitUntilIdle();
    ASSERT_EQ(Names().size(), 1);
    EXPECT_TRUE(Names()[0].contains(QStringLiteral("期自选单-1"))) << Names()[0].toStdString();
    const auto slip = ReadTextFileChecked(SlipFileOf(appDir_, Names()[0].toStdString()).path);
    EXPECT_NE(slip.text.find("投注金额：4注"), std::string::npos) << slip.text;

    // Hidden, the panel makes nothing.
    Find<QCheckBox>("Check1")->setChecked(false);
    window_->Execute(app::Command::MakeSlips);
    WaitUntilIdle();
    EXPECT_EQ(Names().size(), 1);
}

}  // namespace
}  // namespace hd::test
