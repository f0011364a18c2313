#include "tickets/condition_selection.h"

#include <gtest/gtest.h>

#include "tickets/ball_panel_bets.h"

namespace hd {
namespace {

std::vector<StatisticsRow> Rows(int n) {
    std::vector<StatisticsRow> rows;
    for (int i = 1; i <= n; ++i) {
        StatisticsRow r;
        r.formName = "形态" + std::to_string(i);
        r.itemText = std::to_string(i);
        r.orderKey = std::to_string(100000 + n + 1 - i).substr(1);
        rows.push_back(r);
    }
    return rows;
}

std::string Ticks(const std::vector<StatisticsRow>& rows) {
    std::string s;
    for (const auto& r : rows) s += IsTicked(r) ? 'x' : '.';
    return s;
}

std::string Items(const std::vector<StatisticsRow>& rows) {
    std::string s;
    for (const auto& r : rows) s += r.itemText + ",";
    return s;
}

TEST(ConditionSelection, RangeTicksFromTheAnchorDownOnly) {
    struct Case {
        int anchor;  // 0 = no plain press yet
        int pressed;
        const char* ticks;
    };
    const Case cases[] = {
        {2, 4, ".xxx.."}, {0, 3, "xxx..."},  // no anchor: from the first data row
        {5, 2, "......"},                    // anchor below: nothing
        {3, 3, "..x..."}, {1, 9, "......"},  // beyond the rows: ignored
    };
    for (const auto& c : cases) {
        auto rows = Rows(6);
        SelectionState state;
        if (c.anchor) PressOnRow(rows, state, c.anchor, false);
        PressOnRow(rows, state, c.pressed, true);
        EXPECT_EQ(Ticks(rows), c.ticks) << c.anchor << "->" << c.pressed;
    }
}

TEST(ConditionSelection, ToggleAndBulkOperationsTreatAnyTextAsTicked) {
    auto rows = Rows(4);
    // Any text counts as ticked, e.g. after a load.
    const char* ticks[] = {"", "x", "?", ""};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].tick = ticks[i];
    ToggleTick(rows[1]);
    EXPECT_EQ(rows[1].tick, "");
    ToggleTick(rows[1]);
    EXPECT_EQ(rows[1].tick, "√");
    InvertTicks(rows);
    EXPECT_EQ(Ticks(rows), "x..x");
    TickAll(rows);
    EXPECT_EQ(Ticks(rows), "xxxx");
}

TEST(ConditionSelection, RemovingUntickedRowsKeepsOneBlankRow) {
    auto rows = Rows(5);
    rows[1].tick = rows[3].tick = "√";
    EXPECT_EQ(RemoveUnticked(rows, "▲当前显示项目：全部形态 共5条"),
              "▲当前显示项目：全部形态 共有2个组合形态");
    EXPECT_EQ(Items(rows), "2,4,");

    rows = Rows(3);
    EXPECT_EQ(RemoveUnticked(rows, "★统计截止期号：2026041 x"),
              "★统计截止期号：2026041 共有0个组合形态");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], StatisticsRow{});

    rows = Rows(2);
    rows[0].tick = "√";
    EXPECT_EQ(RemoveUnticked(rows, "无空格"), "共有1个组合形态");
}

TEST(ConditionSelection, HeaderSortFlipsOneDirectionForAllColumns) {
    auto rows = Rows(4);
    const char* dues[] = {"20", "100", "3", "20"};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].dueIndex = dues[i];
    SelectionState state;
    // The order says where each row came from, so that what is kept beside the rows follows.
    EXPECT_EQ(SortByHeader(rows, state, 3),  // first click: descending, numeric
              (std::vector<std::size_t>{1, 0, 3, 2}));
    EXPECT_EQ(Items(rows), "2,1,4,3,");
    EXPECT_EQ(SortByHeader(rows, state, 1),  // second click, another column: ascending by key
              (std::vector<std::size_t>{2, 3, 0, 1}));
    EXPECT_EQ(Items(rows), "4,3,2,1,");
    SortByHeader(rows, state, 1);  // descending order key restores the run's order
    EXPECT_EQ(Items(rows), "1,2,3,4,");
}

TEST(ConditionSelection, SortComparesNumbersByValueAndTextsByText) {
    auto rows = Rows(5);
    const char* items[] = {"03-05", "100", "010", "01 04 07 ", "9"};
    for (int i = 0; i < 5; ++i) rows[i].itemText = items[i];
    SortRows(rows, 2, true);
    EXPECT_EQ(Items(rows), "9,010,100,01 04 07 ,03-05,");

    rows = Rows(3);
    rows[1].tick = "√";
    SortRows(rows, 0, false);  // ticked rows first when descending
    EXPECT_EQ(Ticks(rows), "x..");
    EXPECT_EQ(Items(rows), "2,1,3,");  // stable among equals
}

// Panel states per position as "." unselected, "d" drag, "B" banker.
std::string Balls(const BallPanelState& panel) {
    std::string s;
    for (BallState state : panel.states) {
        s += state == BallState::Banker ? 'B' : state == BallState::Drag ? 'd' : '.';
    }
    return s;
}

TEST(ConditionSelection, WhichRowsLoadIntoTheBallPanel) {
    for (const char* name : {"胆2拖6", "5码出5-5", "5码出0-0", "热冷2区2码出1-1", "自定号球3-3"}) {
        EXPECT_TRUE(LoadsIntoBallPanel(name)) << name;
    }
    for (const char* name : {"5码出1-2", "连号状态", "2码出6-6", "定位2码●○○○○", ""}) {
        EXPECT_FALSE(LoadsIntoBallPanel(name)) << name;
    }
}

TEST(ConditionSelection, LoadingARowSetsBankersDragsAndLeftOutNumbers) {
    struct Case {
        const char* form;
        const char* item;
        const char* balls;  // positions 1..15 in value order
    };
    const Case cases[] = {
        {"胆2拖6", "02 12 -01 03 05 06 09 10 ", "dBd.dd..dd.B..."},
        {"5码出5-5", "01 03 05 07 09 ", "BdBdBdBdBdddddd"},
        {"5码出0-0", "01 02 03 04 05 ", ".....dddddddddd"},
        {"3码出2-2", "04 08 15 ", "...d...d......d"},  // range not the list size: drags
        {"自定号球1-1", "11 ", "ddddddddddBdddd"},     // one number, range 1-1: a banker
        {"2码出0-0", "", "ddddddddddddddd"},
    };
    BallPanelState panel = ParseBallPanel("000000000000000", "");
    for (const auto& c : cases) {
        EXPECT_EQ(Balls(BallPanelFromRow(panel, c.form, c.item)), c.balls) << c.form;
    }
    // Numbers keep their positions: in temperature order the states follow the numbers.
    panel = ParseBallPanel("", "151413121110090807060504030201");
    const auto loaded = BallPanelFromRow(panel, "胆1拖5", "15 -01 02 03 04 05 ");
    EXPECT_EQ(Balls(loaded), "B.........ddddd");
    EXPECT_EQ(loaded.numbers, panel.numbers);
    EXPECT_EQ(BallPanelBetCount(loaded), 5);  // C(5, 4)
}

}  // namespace
}  // namespace hd
