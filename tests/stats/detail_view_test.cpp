#include "stats/detail_view.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "stats/run.h"
#include "stats_test_support.h"
#include "store/catalogue.h"
#include "store/sample_history.h"
#include "test_support/scratch_folder.h"

namespace hd {
namespace {

TEST(DetailViewTest, SummaryViewNeedsThreeLines) {
    struct Case {
        const char* text;
        std::size_t rows;
    };
    for (const auto& [text, rows] : std::vector<Case>{{"", 1},
                                                      {"|a|1\r\n|b|2\r\n", 1},
                                                      {"|a|1\r\n|b|2\r\n|c|3\r\n", 3},
                                                      {"|a|1\r\n|b|2\r\n|c|3", 3}}) {
        EXPECT_EQ(SummaryViewRows(text).size(), rows) << text;
    }
    EXPECT_EQ(SummaryViewRows("x\r\ny\r\n")[0], StatisticsRow{});
    const auto rows = SummaryViewRows(
        "|连号状态|100|2640|1320|3|2|2★★3★2|00003\r\n|b\r\n√|c|||||||00001|extra\r\n");
    EXPECT_EQ(rows[0],
              (StatisticsRow{"", "连号状态", "100", "2640", "1320", "3", "2", "2★★3★2", "00003"}));
    EXPECT_EQ(rows[1], (StatisticsRow{"", "b", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows[2].tick, "√");
    EXPECT_EQ(rows[2].orderKey, "00001");
}

TEST(DetailViewTest, RefusalIsOnTheUnroundedWindow) {
    EXPECT_EQ(DetailRefusal("0"), std::string(kZeroWindowDetailMessage));
    EXPECT_EQ(DetailRefusal("abc"), std::string(kZeroWindowDetailMessage));
    EXPECT_FALSE(DetailRefusal("0.4"));
    EXPECT_FALSE(DetailRefusal("-1"));
}

TEST(DetailViewTest, DispatchChoosesTheFamilyByTheSelectedText) {
    const auto history = GenerateHistory(40, 3);
    const RunContext context{history};
    struct Case {
        const char* name;
        std::size_t items;  // 0: no list
        const char* firstItem;
    };
    const std::vector<Case> cases = {
        {"定位五分出球数", 5, "1"},
        {"定位1码○○●○○", 7, "05 "},
        {"定位2码●○●○○", 196, "01 02 -05 06 "},
        {"定位3码○○○○●", 35, "09 10 11 "},
        {"出号再现1位", 5, "●○○○○"},
        {"出号再现2位", 10, "●●○○○"},
        {"出号再现3位", 0, ""},
        {"连号状态", 6, "000"},
        {"空区形态", 36, "01-01"},
        {"首位分布", 6, "00000"},
        {"隔3号出现", 11, "00011"},
        {"隔5号出现", 0, ""},
        {"跳变分布", 81, "0000"},
        {"三码跳变", 60, "11"},
        {"四码跳变", 274, "111"},
        {"不是形态", 0, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        const auto form = DetailFormFor(context, c.name);
        if (c.items == 0) {
            EXPECT_FALSE(form) << c.name;
            continue;
        }
        ASSERT_TRUE(form) << c.name;
        EXPECT_EQ(form->itemCount, c.items) << c.name;
        EXPECT_EQ(form->itemText(0), c.firstItem) << c.name;
        EXPECT_EQ(form->name, c.name);
    }
}

TEST(DetailViewTest, ZoneHitItemsAndTheirCounts) {
    const auto history = GenerateHistory(25, 5);
    const auto view = ShowFormDetail("定位五分出球数", "1", RunContext{history}, "");
    ASSERT_EQ(view.kind, DetailView::Kind::Items);
    std::vector<std::string> counts;
    for (const auto& row : view.rows) counts.push_back(row.itemText + ":" + row.comboCount);
    EXPECT_EQ(counts, (std::vector<std::string>{"1:429", "2:792", "3:891", "4:648", "5:243"}));
}

// Rows of a hand-made form: the window rules of the view.
TEST(DetailViewTest, WindowRoundsAndNegativeTakesAllPieces) {
    const auto history = test::PlainHistory(10);
    const RunContext context{history};
    const auto form = test::HandForm("f", {{"a", 3, {2, 3, 7}}, {"b", 2, {}}});
    struct Case {
        const char* text;
        const char* dueA;
        const char* dueB;
    };
    for (const auto& c : std::vector<Case>{
             {"1", "6", "20"}, {"2.5", "15", "20"}, {"0.4", "0", "0"}, {"-3", "21", "20"}}) {
        RunContext rounded = context;
        rounded.window = OmissionWindowFromText(c.text);
        const auto rows = DetailRows(form, rounded);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].dueIndex, c.dueA) << c.text;
        EXPECT_EQ(rows[1].dueIndex, c.dueB) << c.text;
        EXPECT_EQ(rows[0].legend, "2★★3★2");
        EXPECT_EQ(rows[1].legend, "10");
        EXPECT_EQ(rows[1].currentOmission, "10");
        EXPECT_EQ(rows[0].orderKey, "");
    }
}

TEST(DetailViewTest, RepeatPairsShowCountTimesCurrentOmission) {
    const auto history = GenerateHistory(60, 9);
    RunContext context{history};
    context.window = 3;
    const auto form = DetailFormFor(context, "出号再现2位");
    ASSERT_TRUE(form);
    for (const auto& row : DetailRows(*form, context)) {
        EXPECT_EQ(std::stoll(row.dueIndex),
                  std::stoll(row.comboCount) * std::stoll(row.currentOmission))
            << row.itemText;
    }
}

TEST(DetailViewTest, ViewsOfOneClick) {
    const testing_support::ScratchFolder scratch("hd_detail_view");
    const auto dir = scratch / "app";
    const auto history = GenerateHistory(50, 4);
    RunContext context{history};
    const auto summary = files::In(dir, files::kSummaryFile);

    EXPECT_EQ(ShowFormDetail("连号状态", "0", context, summary).kind, DetailView::Kind::Refused);
    EXPECT_EQ(ShowFormDetail("未知", "1", context, summary).kind, DetailView::Kind::NoList);
    const auto missing = ShowFormDetail(kAllFormsEntry, "1", context, summary);
    EXPECT_EQ(missing.kind, DetailView::Kind::Summary);
    EXPECT_EQ(missing.rows.size(), 1u);

    // Right after a run the summary shows the run's rows, order keys included.
    const auto run = RunStatistics(context);
    ASSERT_TRUE(WriteSummaryFile(dir, run.rows));
    EXPECT_EQ(ShowFormDetail(kAllFormsEntry, "1", context, summary).rows, run.rows);
    EXPECT_EQ(DetailStatusText("连号状态", 6), "▲当前显示项目：连号状态 共6条");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hd
