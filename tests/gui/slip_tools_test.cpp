// 投单优选 and 投单兑奖 in the real window: the ticked slips merged on the worker into a new
// current slip that the view shows, and the slip shown checked for prizes with its notes
// coloured and the results page opened.
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "app/sound_cues.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/history.h"
#include "store/ini.h"
#include "store/view_state.h"
#include "tables/number_text.h"
#include "tickets/condition_match.h"
#include "tickets/prize_check.h"
#include "tickets/slip_files.h"
#include "tickets/slip_merge.h"
#include "ui/look.h"
#include "workspace/workspace.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

// Drives the merge and the prize check through the window's commands, on slips that exist as files
// before it starts. Start writes the draws, the slip files and the view state that lists them, and
// only then opens the window, which fills its list from that state. Tests queue answers in
// prompts_ before a command asks for them, and afterwards compare what was asked and told, the
// cues played, the list and the coloured text. Recorded messages pile up, so a test clears
// prompts_.told between its steps.
class SlipToolsTest : public GuiTest {
  protected:
    // A started window on 30 draws whose slip list holds these slips (name and lines).
    void Start(const std::vector<std::pair<std::string, std::vector<std::string>>>& slips) {
        WriteHistory(30);
        history_ = LoadHistoryStore(In(files::kHistoryStore)).history;
        fs::create_directories(In(files::kProgramDataFolder));
        ViewState view = EmptyViewState();
        for (const auto& [name, lines] : slips) {
            std::vector<std::uint16_t> indices;
            // The result is used unchecked, so each line has to be a valid combination in the form
            // "01 02 03 04 05 ", with the space at its end.
            for (const auto& line : lines) indices.push_back(CandidateOf(line)->index);
            // Callers may give the lines in whatever order suits them; the slip text is made from
            // ascending indices.
            std::sort(indices.begin(), indices.end());
            const SlipHeader header{SlipPeriod(name), "张三", "2026/7/20 10:00:00"};
            ASSERT_TRUE(WriteTextFile(SlipFileOf(appDir_, name).path,
                                      CompleteSlipText(header, "连号状态", "200", indices)));
            view.slipNames.push_back(name);
        }
        ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
        CopyCues();
        StartedWindow();
        // The spy needs the window's own cue object, so it is made after the start and holds no
        // cue from the start itself.
        cues_ = std::make_unique<QSignalSpy>(&window_->Cues(), &app::SoundCues::played);
    }
    QListWidget* List() { return Find<QListWidget>("Listtzd"); }
    QTextEdit* View() { return Find<QTextEdit>("tzh"); }
    void Tick(int row) { List()->item(row)->setCheckState(Qt::Checked); }
    void ClickName(int row) { ClickListItem(List(), row); }
    // Taking the cues empties the record: each check sees those since the last call, and a bare
    // Cues() drops what an earlier click left behind.
    QStringList Cues() { return TakeCues(*cues_); }
    // The colour the view shows a piece of its text in.
    QColor ColourOf(const QString& piece) {
        // Finds the first occurrence. A cursor reports the format of the character before it, so
        // at + 1 reads the first character of the piece; at itself would read the one in front.
        const int at = View()->toPlainText().indexOf(piece);
        EXPECT_GE(at, 0) << piece.toStdString();
        QTextCursor cursor(View()->document());
        cursor.setPosition(at + 1);
        return cursor.charFormat().foreground().color();
    }

    History history_;
    std::unique_ptr<QSignalSpy> cues_;
};

TEST_F(SlipToolsTest, TickedSlipsMergeIntoANewCurrentSlipThatTheViewShows) {
    Start({{"2026001期甲", {"01 02 03 04 05 ", "01 02 03 04 06 "}},
           {"2026001期乙", {"01 02 03 04 06 ", "01 02 03 04 07 "}},
           {"2026001期丙", {"01 02 03 04 06 "}}});
    Tick(0);
    Tick(1);
    // "2-2" keeps a combination that both ticked slips hold. 01 02 03 04 06 is in both, while the
    // ones ending in 05 and 07 are in one each; 丙 holds it too but is not ticked, so it does not
    // count.
    prompts_.answers.push_back(QString("2-2"));
    window_->Execute(app::Command::OptimiseSlips);
    WaitUntilIdle();

    EXPECT_EQ(prompts_.titles, QStringList{ui::Q(kToleranceTitle)});
    EXPECT_EQ(prompts_.asked, QStringList{ui::Q(TolerancePrompt(2))});
    EXPECT_EQ(prompts_.proposals, QStringList{"2-2"});
    ASSERT_EQ(List()->count(), 4);
    // The history ends years ago: the new slip is for this year's first period.
    EXPECT_EQ(List()->item(3)->text(),
              QString::fromStdString(std::to_string(CurrentYear()) + "001期优选单-1"));
    EXPECT_EQ(List()->currentRow(), 3);
    // The sources keep their ticks; the new slip starts unticked.
    EXPECT_EQ(List()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(List()->item(3)->checkState(), Qt::Unchecked);
    const QString shown = View()->toPlainText();
    EXPECT_TRUE(shown.startsWith("华东15选5优选单\n")) << shown.toStdString();
    // The two sources hold 2 + 2 = 4 combinations, 8元 at 2元 each; the merged slip holds one, 2元.
    EXPECT_TRUE(shown.contains("▲甲\n▲乙\n总计需投：4注×2元/注=8元\n实际投注：1注×2元/注=2元\n"));
    EXPECT_TRUE(shown.endsWith("==============================\n01 02 03 04 06 \n"))
        << shown.toStdString();
    EXPECT_EQ(ColourOf("▲乙"), ui::ColorFromBgr(kSlipSourceColour));
    EXPECT_EQ(Cues(), QStringList{"ok"});
    EXPECT_TRUE(prompts_.told.isEmpty());
    EXPECT_FALSE(window_->Busy());
}

TEST_F(SlipToolsTest, MergeThatCannotMakeAnythingSaysWhyAndMakesNothing) {
    Start({{"2026001期甲", {"01 02 03 04 05 "}},
           {"2026001期乙", {"01 02 03 04 05 "}},
           {"2026001期丙", {"01 02 03 04 06 "}}});
    // Nothing is ticked yet, so the command ends before the question about the tolerance.
    window_->Execute(app::Command::OptimiseSlips);
    EXPECT_EQ(prompts_.told, QStringList{"你至少要选择一份投单！"});
    EXPECT_EQ(Cues(), QStringList{"error"});
    EXPECT_TRUE(prompts_.asked.isEmpty());

    // With three slips ticked, a combination can be hit three times at most, so the lower bound of
    // "5-9" is out of reach; "3" fails earlier, for want of a dash.
    for (int row = 0; row < 3; ++row) Tick(row);
    const struct {
        const char* answer;
        QString told;
    } cases[] = {
        {"3", ui::Q(kToleranceNeedsDash)},
        {"5-9", QStringLiteral("你只选定了3份投注单，容错范围“5-9”要求至少5份命中，"
                               "选不出任何号码，没有生成优选单！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        prompts_.told.clear();
        prompts_.answers.push_back(QString(c.answer));
        window_->Execute(app::Command::OptimiseSlips);
        WaitUntilIdle();
        EXPECT_EQ(prompts_.told, QStringList{c.told});
        EXPECT_EQ(Cues(), QStringList{"error"});
    }
    // A cancelled question stops in silence.
    prompts_.told.clear();
    // An empty optional stands for the cancelled question, unlike a text that is wrong: no message
    // and no error cue follow.
    prompts_.answers.push_back(std::nullopt);
    window_->Execute(app::Command::OptimiseSlips);
    WaitUntilIdle();
    EXPECT_TRUE(prompts_.told.isEmpty());
    EXPECT_TRUE(Cues().isEmpty());
    EXPECT_EQ(List()->count(), 3);
    // The folder is searched as well as the list, since a file could be left behind without being
    // listed.
    for (const auto& entry : fs::directory_iterator(SlipFolder(appDir_))) {
        EXPECT_EQ(entry.path().filename().string().find("优选单"), std::string::npos)
            << entry.path();
    }
}

TEST_F(SlipToolsTest, PrizeCheckNotesTheShownSlipAndOpensTheResultsPage) {
    // The draws are needed before Start because the slip's name and lines come from the newest
    // one. Start writes them again, and the test relies on the same newest draw coming out.
    WriteHistory(30);
    const History history = LoadHistoryStore(In(files::kHistoryStore)).history;
    const std::string drawn = history.newest().ComboLine();
    // Four of the five drawn numbers and one that was not.
    NumberMask four =
        history.newest().mask & static_cast<NumberMask>(~BitOf(history.newest().sorted[4]));
    // Adds the lowest number that was not drawn. The test is against the draw, not against four,
    // so the number just taken out cannot come back: a draw of 01 02 03 04 05 gives 01 02 03 04
    // 06.
    for (int n = 1; n <= kMaxNumber; ++n) {
        if (!(history.newest().mask & BitOf(n))) {
            four |= BitOf(n);
            break;
        }
    }
    // Named for the newest period, so this slip has a draw to be checked against; 2026001 lies
    // after the end of the history.
    const std::string name = history.newest().PeriodText() + "期连号状态→200";
    Start({{"2026001期甲", {"01 02 03 04 05 "}}, {name, {drawn, MaskText(four)}}});
    // Written with the window already running, so the address must be looked up after the start.
    ASSERT_TRUE(WriteIniKey(keys::kSettingsSection, keys::kResultsPage,
                            "https://results.example/js15x5.shtml", In(files::kSettingsFile)));

    // The hint is shown: nothing to check yet.
    window_->Execute(app::Command::PrizeCheck);
    EXPECT_EQ(prompts_.told, QStringList{ui::Q(kPrizeNeedsSlip)});
    EXPECT_EQ(Cues(), QStringList{"error"});

    ClickName(0);
    Cues();
    prompts_.told.clear();
    window_->Execute(app::Command::PrizeCheck);
    EXPECT_EQ(prompts_.told, QStringList{"2026001期还没有开奖！"});
    EXPECT_EQ(Cues(), QStringList{"error"});

    ClickName(1);
    Cues();
    prompts_.told.clear();
    // Kept to show at the end that the prize notes go into the view and leave the slip's file as
    // it was.
    const std::string file = ReadTextFile(SlipFileOf(appDir_, name).path);
    // The second run works on a view that already carries notes; a count of one shows that they
    // are replaced and do not pile up.
    for (int run = 0; run < 2; ++run) {
        window_->Execute(app::Command::PrizeCheck);
        const QString shown = View()->toPlainText();
        EXPECT_EQ(shown.count("喜中1等奖"), 1);
        EXPECT_EQ(shown.count("命中10元"), 1);
        EXPECT_TRUE(shown.contains(ui::Q(drawn) + "喜中1等奖\n")) << shown.toStdString();
        EXPECT_EQ(ColourOf("喜中1等奖"), ui::ColorFromBgr(kFirstPrizeColour));
        EXPECT_EQ(ColourOf("命中10元"), ui::ColorFromBgr(kFourHitColour));
        EXPECT_EQ(ColourOf(ui::Q(drawn)), ui::ColorFromBgr(kDrawnNumberColour));
    }
    // One message, one cue and one opened page for each of the two runs; QStringList(2, x) is a
    // list holding x twice.
    EXPECT_EQ(prompts_.told, QStringList(2, ui::Q("恭喜恭喜，当前投注单“" + name + "”命中大奖！")));
    EXPECT_EQ(Cues(), (QStringList{"haha", "haha"}));
    EXPECT_EQ(opened_, QList<QUrl>(2, QUrl("https://results.example/js15x5.shtml")));
    EXPECT_EQ(ReadTextFile(SlipFileOf(appDir_, name).path), file);
}

}  // namespace
}  // namespace hd::test
