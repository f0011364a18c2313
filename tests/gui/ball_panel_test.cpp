// The ball panel in the window: clicks on the balls with and without 选胆, 全, 反, the sort
// button, "加" with its questions, and 验证组合 from the menu, the toolbar and the right-click
// menu.
#include "tickets/ball_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "app/sound_cues.h"
#include "gui/gui_fixture.h"
#include "store/file_names.h"
#include "store/sample_history.h"
#include "store/view_state.h"
#include "tickets/verification.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

// Starts the window with a prepared grid and the ball panel open, and reads the panel back from
// its labels, so the tests see what a user sees.
class BallPanelTest : public GuiTest {
  protected:
    // A window over 60 draws with `rows` on its grid, the ball panel shown.
    void Start(const std::vector<StatisticsRow>& rows = {}) {
        // VerifyColoursEveryRowFromMenuToolbarAndRightClick builds its expected hits from
        // GenerateHistory(60, 4), so these two numbers must stay equal to the ones there.
        WriteHistory(60, 4);
        fs::create_directories(In(files::kProgramDataFolder));
        ViewState view = EmptyViewState();
        view.cutoffText = "★统计截止期号：2000060 的统计";
        view.rows.clear();
        for (const auto& row : rows) view.rows.push_back(row.Fields());
        // Without rows from the caller the grid still gets one blank row.
        if (view.rows.empty()) view.rows.push_back(StatisticsRow{}.Fields());
        // The saved state must be on disk before StartedWindow, because the window takes its grid
        // rows from it.
        ASSERT_TRUE(SaveViewState(In(files::kViewStateFile), view));
        CopyCues();
        StartedWindow();
        window_->showNormal();
        window_->resize(1800, 1000);
        Find<QCheckBox>("Check1")->setChecked(true);
        // Lets the resize and the opened panel take effect, so that later clicks meet labels in
        // their final places.
        QApplication::processEvents();
        cues_ = std::make_unique<QSignalSpy>(&window_->Cues(), &app::SoundCues::played);
    }
    // The argument is a place from 1 to 15, not a ball number; the two differ once the balls stand
    // by temperature.
    void ClickBall(int position) {
        auto* label = Find<QLabel>(("Labelhsz" + std::to_string(position)).c_str());
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    }
    QString BetLabel() { return Find<QLabel>("Label4")->text(); }
    // One character for each place: a dot for an unselected ball, whose hq label is hidden, B for
    // a banker, told by its magenta style, and d for a drag.
    std::string Balls() {
        std::string s;
        for (int p = 1; p <= 15; ++p) {
            const auto* ball = Find<QLabel>(("hq" + std::to_string(p)).c_str());
            s += ball->isHidden() ? '.' : ball->styleSheet().contains("#ff00ff") ? 'B' : 'd';
        }
        return s;
    }
    QTableView* Grid() { return Find<QTableView>("CPtjsj"); }
    // Reads the spy without emptying it, so cues add up over a test until cues_ is cleared.
    QStringList Cues() {
        QStringList names;
        for (const auto& call : *cues_) names << call[0].toString();
        return names;
    }

    std::unique_ptr<QSignalSpy> cues_;
};

// The ticked 选胆 box looks enabled: its tick stands out dark on the light box, and its words
// are white on the dark panel, ticked or not.
TEST_F(BallPanelTest, TheBankerSwitchLooksEnabledTickedOrNot) {
    Start();
    auto* box = Find<QCheckBox>("Check2");
    ASSERT_TRUE(box->isEnabled());
    QStyleOptionButton option;
    // The style needs the box's real size and state to work out where its indicator and its words
    // are drawn.
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QRect words = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    const auto count = [](const QImage& image, const QRect& area, auto&& test) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                // The style's rectangle may reach past the grabbed picture, so points outside it
                // are skipped.
                if (image.rect().contains(x, y) && test(image.pixelColor(x, y))) ++n;
            }
        }
        return n;
    };
    // Lightness runs from 0 to 255. The gap between the two limits keeps blended edge pixels out
    // of both counts.
    const auto dark = [](const QColor& c) { return c.lightness() < 96; };
    const auto white = [](const QColor& c) { return c.lightness() > 230; };
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        box->setChecked(ticked);
        const QImage image = box->grab().toImage();
        // The box's inside: its tick when ticked, nothing dark otherwise.
        const QRect inside = indicator.adjusted(3, 3, -3, -3);
        // The inside leaves out three pixels on each side, so the frame is not taken for a tick. A
        // tick must darken more than a tenth of what remains.
        if (ticked) {
            EXPECT_GT(count(image, inside, dark), inside.width() * inside.height() / 10);
        } else {
            EXPECT_EQ(count(image, inside, dark), 0);
        }
        EXPECT_GT(count(image, words, white), 10);
    }
}

TEST_F(BallPanelTest, BallClicksAllAndInvert) {
    Start();
    // All 15 balls are drags: C(15, 5) = 3003. Without ball 3 it is C(14, 5) = 2002.
    EXPECT_EQ(BetLabel(), "投注共需 3003 注");
    ClickBall(3);  // a drag becomes unselected
    EXPECT_EQ(Balls(), "dd.dddddddddddd");
    EXPECT_EQ(BetLabel(), "投注共需 2002 注");
    EXPECT_EQ(Find<QLabel>("Labelhsz3")->styleSheet().contains("#808080"), true);

    // From here a click makes a drag or an unselected ball a banker; a click on a banker unselects
    // it.
    Find<QCheckBox>("Check2")->setChecked(true);  // 选胆
    ClickBall(1);
    ClickBall(3);  // unselected becomes a banker too
    EXPECT_EQ(Balls(), "BdBdddddddddddd");
    EXPECT_EQ(BetLabel(), "投注共需 286 注");  // C(13, 3)
    ClickBall(1);                              // a banker becomes unselected
    EXPECT_EQ(Balls(), ".dBdddddddddddd");

    QTest::mouseClick(Find<QPushButton>("Command4_1"), Qt::LeftButton);  // 反
    // Only the unselected ball 1 becomes a drag. The banker 3 and the drags all become unselected.
    EXPECT_EQ(Balls(), "d..............");
    EXPECT_EQ(BetLabel(), "投注共需 1 注");
    QTest::mouseClick(Find<QPushButton>("Command4_0"), Qt::LeftButton);  // 全
    // 全 makes every ball a drag, whatever it was before.
    EXPECT_EQ(Balls(), "ddddddddddddddd");
    EXPECT_EQ(BetLabel(), "投注共需 3003 注");
    EXPECT_TRUE(Cues().isEmpty());
}

TEST_F(BallPanelTest, SortButtonSwitchesOrderAndTheStateIsSavedAndRestored) {
    Start();
    ClickBall(1);
    Find<QCheckBox>("Check2")->setChecked(true);
    ClickBall(2);  // 01 unselected, 02 a banker
    auto* sort = Find<QPushButton>("Command5");
    // The button names the order the next click brings, not the present one. The saved c5 is this
    // text, so 按球值排序 there means the balls stand by temperature.
    EXPECT_EQ(sort->text(), "按温度排序");
    QTest::mouseClick(sort, Qt::LeftButton);
    EXPECT_EQ(sort->text(), "按球值排序");
    EXPECT_EQ(Cues(), QStringList{"ok"});

    // The numbers stand by temperature and keep their states.
    const std::array<int, 15> order = TemperatureOrder(window_->Draws());
    // Expected hq setting: one digit for each place, 0 unselected, 1 drag, 2 banker. The digits
    // follow the places, so those of balls 1 and 2 move with the sort.
    std::string hq;
    for (int p = 1; p <= 15; ++p) {
        const int n = order[static_cast<std::size_t>(p - 1)];
        EXPECT_EQ(Find<QLabel>(("Labelhsz" + std::to_string(p)).c_str())->text().toInt(), n);
        hq += n == 1 ? '0' : n == 2 ? '2' : '1';
    }
    // The settings are read only after closing, when the window has saved its state.
    CloseWindow();
    EXPECT_EQ(Setting("hq"), hq);
    EXPECT_EQ(Setting("c5"), "按球值排序");

    StartedWindow();
    EXPECT_EQ(Find<QPushButton>("Command5")->text(), "按球值排序");
    EXPECT_EQ(Find<QLabel>("Labelhsz1")->text().toInt(), order[0]);
    // One banker fills one of the five numbers, so the 13 drags supply four.
    EXPECT_EQ(Find<QLabel>("Label4")->text(), "投注共需 715 注");  // C(13, 4)
    QTest::mouseClick(Find<QPushButton>("Command5"), Qt::LeftButton);
    EXPECT_EQ(Find<QLabel>("Labelhsz1")->text(), "01");
    CloseWindow();
    // Back in order of value, ball 1 is first with 0 and ball 2 second with 2: the states followed
    // their numbers through the restart and both sorts. hqz lists the number at each place, two
    // digits each.
    EXPECT_EQ(Setting("hq"), "021111111111111");
    EXPECT_EQ(Setting("hqz"), "010203040506070809101112131415");
    EXPECT_EQ(Setting("c5"), "按温度排序");
}

TEST_F(BallPanelTest, AddPutsATickedCustomRowOnTopOfTheGrid) {
    StatisticsRow old;
    old.formName = "连号状态";
    old.itemText = "000";
    Start({old});
    ClickBall(4);
    // The second answer is not of the form 1-2, so it is refused and the count is asked again; the
    // third is accepted. That is why the same title appears twice below.
    prompts_.answers = {QStringLiteral("01 02"), QStringLiteral("12"), QStringLiteral("1-2")};
    QTest::mouseClick(Find<QPushButton>("Command4_2"), Qt::LeftButton);

    EXPECT_EQ(prompts_.titles, (QStringList{"请输入指定号球", "请输入出球数", "请输入出球数"}));
    // The proposal lists the selected balls, so 04, unselected above, is absent.
    EXPECT_EQ(prompts_.proposals[0], "01 02 03 05 06 07 08 09 10 11 12 13 14 15 ");
    EXPECT_EQ(prompts_.proposals[1], "1-2");
    EXPECT_EQ(prompts_.asked[1],
              "在你指定的“01 02 ”个号球当中，你认为下期能开出多少个号球？格式例为“0-0”。");
    EXPECT_EQ(prompts_.told, QStringList{"出球个数指定有误，请重新指定！"});
    // Only the refusal makes a sound; the row that is added plays no cue.
    EXPECT_EQ(Cues(), QStringList{"error"});

    ASSERT_EQ(Grid()->model()->rowCount(), 2);
    const auto cell = [this](int column) {
        return Grid()->model()->index(0, column).data().toString();
    };
    EXPECT_EQ(cell(0), "√");
    EXPECT_EQ(cell(1), "自定号球1-2");
    EXPECT_EQ(cell(2), "01 02 ");
    // 2 × 715 + 1 × 286 = 1716, the combinations with one or both of 01 and 02.
    EXPECT_EQ(cell(4), "1716");  // C(2,1)·C(13,4) + C(2,2)·C(13,3)
    EXPECT_EQ(Grid()->model()->index(1, 1).data().toString(), "连号状态");
    EXPECT_TRUE(Find<QLabel>("StatusBar1_2")->text().endsWith("共有2个组合形态"));

    // Cancelled at the first question: nothing added.
    prompts_.answers = {std::nullopt};
    QTest::mouseClick(Find<QPushButton>("Command4_2"), Qt::LeftButton);
    EXPECT_EQ(Grid()->model()->rowCount(), 2);
}

TEST_F(BallPanelTest, VerifyColoursEveryRowFromMenuToolbarAndRightClick) {
    const History history = GenerateHistory(60, 4);
    // Taken from the same generated draws as the window's history, so VerifyRow here and the
    // command in the window judge alike.
    const VerificationDraws draws = DrawsToVerify(history);
    std::vector<StatisticsRow> rows;
    for (const char* item : {"000", "100", "200", "010", "110", "001"}) {
        StatisticsRow row;
        row.formName = "连号状态";
        row.itemText = item;
        rows.push_back(row);
    }
    rows.push_back(StatisticsRow{});  // a blank row hits
    Start(rows);

    QAction* menu = window_->findChild<QAction*>("yztj");
    // Picked by position, so a toolbar button put in before it would shift this index.
    QAction* toolbar = Find<QToolBar>("Toolbar1")->actions()[5];
    QAction* rightClick = nullptr;
    for (QAction* action : window_->RightClickMenu()->actions()) {
        if (action->text().startsWith("验证组合")) rightClick = action;
    }
    // The three ways in must give the same result, so each gets the full check with messages and
    // cues cleared first.
    for (QAction* action : {menu, toolbar, rightClick}) {
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        prompts_.told.clear();
        cues_->clear();
        action->trigger();
        WaitUntilIdle();
        std::size_t hits = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const bool hit = VerifyRow(rows[r], draws);
            hits += hit;
            const QColor back = Grid()
                                    ->model()
                                    ->index(static_cast<int>(r), 0)
                                    .data(Qt::BackgroundRole)
                                    .value<QColor>();
            EXPECT_EQ(back, hit ? QColor(Qt::yellow) : QColor(Qt::white)) << r;
        }
        // The six 连号状态 items exclude one another, so the newest draw can match just one of them.
        EXPECT_EQ(hits, 2u);  // one 连号状态 item and the blank row
        const Draw& latest = history.newest();
        EXPECT_EQ(prompts_.told, QStringList{QString::fromStdString(
                                     "第" + latest.PeriodText() + "期开奖号码：" +
                                     latest.NumberText() + " \n当前共有7个组合，命中2个！")});
        EXPECT_EQ(Cues(), QStringList{"3"});
    }

    // The marks follow their rows through a sort.
    QHeaderView* header = Grid()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    // The order after the sort is not assumed: each row is rebuilt from its name and item cells
    // and judged afresh. A mark left at its old place would then differ.
    for (int r = 0; r < Grid()->model()->rowCount(); ++r) {
        StatisticsRow row;
        row.formName = Grid()->model()->index(r, 1).data().toString().toStdString();
        row.itemText = Grid()->model()->index(r, 2).data().toString().toStdString();
        const QColor back = Grid()->model()->index(r, 0).data(Qt::BackgroundRole).value<QColor>();
        EXPECT_EQ(back == QColor(Qt::yellow), VerifyRow(row, draws)) << row.itemText;
    }
}

}  // namespace
}  // namespace hd::test
