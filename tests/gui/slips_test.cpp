// 生成投单 and the slip list in the real window: slips made on the worker from the ticked rows,
// the list with its ticks and bulk commands, the coloured view, and the names kept over a
// restart.
#include "workspace/slips.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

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
using ui::Q;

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

    // 清除未选 asks first; "取消", the default answer, keeps every slip.
    Cues();
    window_->Execute(app::Command::ClearUnselectedSlips);
    WaitUntilIdle();
    EXPECT_EQ(prompts_.questions, QStringList{Q(ClearingQuestion(2))});
    EXPECT_EQ(Names(), made);
    EXPECT_TRUE(Cues().isEmpty());
    EXPECT_TRUE(fs::exists(SlipFileOf(appDir_, made[0].toStdString()).path));

    prompts_.confirmations.push_back(false);  // not the safe answer: 删除
    window_->Execute(app::Command::ClearUnselectedSlips);
    WaitUntilIdle();
    EXPECT_EQ(Names(), QStringList{made[1]});
    EXPECT_EQ(Cues(), QStringList{"2"});
    EXPECT_EQ(View()->toPlainText().toStdString(), kSlipViewHint);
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

    // Hidden, the panel makes nothing, and the window says why.
    Find<QCheckBox>("Check1")->setChecked(false);
    Cues();
    window_->Execute(app::Command::MakeSlips);
    WaitUntilIdle();
    EXPECT_EQ(Names().size(), 1);
    EXPECT_EQ(prompts_.told, QStringList{Q(kSlipsNeedConditions)});
    EXPECT_EQ(Cues(), QStringList{"error"});
}

// The two toolbar groups 全选/反选/清除 say which list they act on.
TEST_F(SlipsTest, TheTwoTickGroupsOfTheToolbarNameTheirList) {
    StartWithRun({});
    for (QAction* button : Find<QToolBar>("Toolbar1")->actions()) {
        const QString text = button->text();
        if (text != QStringLiteral("全选") && text != QStringLiteral("反选") &&
            text != QStringLiteral("清除"))
            continue;
        const QString list = button->toolTip().section(QStringLiteral("："), 0, 0);
        EXPECT_TRUE(list == QStringLiteral("统计表") || list == QStringLiteral("投单列表"))
            << button->toolTip().toStdString();
    }
    QStringList tips;
    for (QAction* button : Find<QToolBar>("Toolbar1")->actions()) tips << button->toolTip();
    EXPECT_EQ(tips.filter(QStringLiteral("统计表：")).size(), 3);
    EXPECT_EQ(tips.filter(QStringLiteral("投单列表：")).size(), 3);
}

// The view shows the highlighted slip or the hint, never another slip: Enter shows the
// highlighted one, a move by the keys gives the hint, and so does a list made afresh.
TEST_F(SlipsTest, TheViewNeverShowsASlipOtherThanTheHighlightedOne) {
    StartWithRun({0, 1, 2});
    window_->Execute(app::Command::MakeSlips);
    WaitUntilIdle();
    ASSERT_EQ(Names().size(), 3);
    const auto shows = [this](int row) {
        const std::string name = Names()[row].toStdString();
        const std::string text = View()->toPlainText().toStdString();
        const std::string item = name.substr(name.find("→") + std::string("→").size());
        return text.find("投注组合：") != std::string::npos &&
               text.find("投注组合：" + item) != std::string::npos;
    };
    EXPECT_EQ(List()->currentRow(), 2);
    EXPECT_EQ(View()->toPlainText().toStdString(), kSlipViewHint);

    List()->setFocus();
    ClickName(0);
    EXPECT_TRUE(shows(0));
    Cues();
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(List()->currentRow(), 1);
    EXPECT_EQ(View()->toPlainText().toStdString(), kSlipViewHint);
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_TRUE(shows(1));
    EXPECT_EQ(Cues(), QStringList{"ok"});

    // The highlighted slip made again: the list keeps it current, the view follows.
    QTest::keyClick(List(), Qt::Key_Up);
    QTest::keyClick(List(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(shows(0));
    window_->Execute(app::Command::MakeSlips);
    WaitUntilIdle();
    EXPECT_EQ(List()->currentRow(), 2);
    EXPECT_EQ(View()->toPlainText().toStdString(), kSlipViewHint);

    // After a clearing the view shows the hint.
    ClickName(1);
    EXPECT_TRUE(shows(1));
    List()->item(1)->setCheckState(Qt::Checked);
    prompts_.confirmations.push_back(false);
    window_->Execute(app::Command::ClearUnselectedSlips);
    WaitUntilIdle();
    EXPECT_EQ(Names().size(), 1);
    EXPECT_EQ(View()->toPlainText().toStdString(), kSlipViewHint);
}

// 投单 on every row of a run: the bar counts the grid's rows, and a stop keeps the slips written
// so far, listed, with "■操作已取消".
TEST_F(SlipsTest, MakingSlipsShowsProgressAndAStopKeepsWhatWasWritten) {
    StartWithRun({0, 1, 2, 3, 4, 5});
    auto* bar = Find<QProgressBar>("jdt");
    QSignalSpy values(bar, &QProgressBar::valueChanged);
    window_->Execute(app::Command::MakeSlips);
    WaitUntilIdle();
    EXPECT_EQ(Names().size(), 6);
    EXPECT_EQ(bar->maximum(), 6);
    EXPECT_EQ(bar->value(), 6);
    ASSERT_FALSE(values.isEmpty());
    int last = -1;
    for (const auto& call : values) {
        EXPECT_GE(call[0].toInt(), last);
        last = call[0].toInt();
    }

    // Many ticked rows, stopped at once.
    for (const QString& name : Names()) fs::remove(SlipFileOf(appDir_, name.toStdString()).path);
    CloseWindow();
    RunContext context{LoadHistoryStore(In(files::kHistoryStore)).history};
    ViewState view = EmptyViewState();
    view.rows.clear();
    for (StatisticsRow& row : RunStatistics(context).rows) {
        row.tick = "√";
        view.rows.push_back(row.Fields());
    }
    const std::size_t rows = view.rows.size();
    ASSERT_GT(rows, 500u);
    const WriteResult saved = SaveViewState(In(files::kViewStateFile), view);
    ASSERT_TRUE(saved) << saved.error;
    StartedWindow();
    window_->Execute(app::Command::MakeSlips);
    window_->Execute(app::Command::CancelJob);
    WaitUntilIdle();
    EXPECT_EQ(Find<QLabel>("StatusBar1_1")->text(), QStringLiteral("■操作已取消"));
    EXPECT_LT(static_cast<std::size_t>(Names().size()), rows);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(SlipFolder(appDir_))) {
        if (entry.path().extension() == ".t") ++files;
    }
    EXPECT_EQ(files, static_cast<std::size_t>(Names().size()));
    for (const QString& name : Names()) {
        EXPECT_TRUE(fs::exists(SlipFileOf(appDir_, name.toStdString()).path));
    }
}

}  // namespace
}  // namespace hd::test
