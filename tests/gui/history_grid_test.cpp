/*
 * Checks how the history grid turns a list of draws into cell texts, cell kinds and ball pictures,
 * and what changes when draws are added after loading. The tests build a History, hand it to Load
 * and read cells through At, which is given the history again on each call. A test that appends
 * draws therefore tells the grid through AddedByHand or AddedByUpdate before reading the new rows.
 * Column 0 holds the period, column 1 the five numbers, and number n sits in column n + 1.
 */
#include "ui/history_grid.h"

#include <gtest/gtest.h>

#include "store/sample_history.h"

namespace hd {
namespace {

using Kind = HistoryGrid::CellKind;

History FromBody(std::string_view body) {
    return ParseHistoryBody(body).history;
}

// Texts of one number column, oldest row first.
std::vector<std::string> ColumnTexts(const HistoryGrid& grid, const History& h, int number) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < grid.RowCount(); ++r) out.push_back(grid.At(h, r, number + 1).text);
    return out;
}

TEST(HistoryGrid, OmissionCountsFollowEachNumbersLatestAppearance) {
    // Number 01 drawn in rows 1 and 2 of five; 15 in the last row; 06 never.
    const History h = FromBody("2026=01020304050102030407080910111209101112131112131415");
    HistoryGrid grid;
    grid.Load(h);
    ASSERT_EQ(grid.RowCount(), 5u);
    // Counting starts after the number's latest row: 01 was last drawn in row 1, so rows 2, 3 and
    // 4 read 1, 2 and 3.
    EXPECT_EQ(ColumnTexts(grid, h, 1), (std::vector<std::string>{"01", "01", "1", "2", "3"}));
    // A number in the latest draw has no count.
    EXPECT_EQ(ColumnTexts(grid, h, 15), (std::vector<std::string>{"", "", "", "", "15"}));
    // A number never drawn counts from the first row.
    EXPECT_EQ(ColumnTexts(grid, h, 6), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(grid.At(h, 2, 2).kind, Kind::Omission);
    EXPECT_EQ(grid.At(h, 0, 2).kind, Kind::Drawn);
    EXPECT_EQ(grid.At(h, 4, 0).text, "2026005");
    EXPECT_EQ(grid.At(h, 4, 1).text, "11 12 13 14 15");
    // Rows are indexed from 0 but evenness is counted from 1, so index 1, the second row, is even.
    EXPECT_TRUE(grid.IsEvenRow(1));
    EXPECT_FALSE(grid.IsEvenRow(0));
}

TEST(HistoryGrid, PicturesOnlyForTheLastEightyDraws) {
    struct Case {
        std::size_t draws;
        std::size_t firstPictured;
    };
    // The first pictured row is draws minus 80, or 0 for shorter histories: 81 gives 1 and 200
    // gives 120.
    for (const Case c : {Case{30, 0}, Case{80, 0}, Case{81, 1}, Case{200, 120}}) {
        const History h = GenerateHistory(c.draws, 7);
        HistoryGrid grid;
        grid.Load(h);
        for (std::size_t r = 0; r < c.draws; ++r) {
            // Takes a number this row did draw, so a missing picture can only come from the row's
            // age.
            const int drawn = h[r].sorted[0];
            EXPECT_EQ(grid.At(h, r, drawn + 1).picture, r >= c.firstPictured)
                << c.draws << " draws, row " << r;
        }
    }
}

TEST(HistoryGrid, HandEnteredDrawShowsOnlyPeriodAndNumbersUntilReloaded) {
    History h = FromBody("2026=0102030405");
    HistoryGrid grid;
    grid.Load(h);
    h.draws.push_back(Draw::Make(2026, 2, {6, 7, 8, 9, 10}));
    grid.AddedByHand();
    ASSERT_EQ(grid.RowCount(), 2u);
    EXPECT_TRUE(grid.IsHandAdded(1));
    EXPECT_EQ(grid.At(h, 1, 0).text, "2026002");
    EXPECT_EQ(grid.At(h, 1, 1).text, "06 07 08 09 10");
    EXPECT_EQ(grid.At(h, 1, 7).kind, Kind::Empty);  // 06 appears at the next load
    grid.Load(h);
    EXPECT_FALSE(grid.IsHandAdded(1));
    EXPECT_EQ(grid.At(h, 1, 7).text, "06");
    EXPECT_EQ(grid.At(h, 1, 2).text, "1");
}

TEST(HistoryGrid, UpdatedDrawsShowTheirNumbersWithBallsButNoCountsUntilReloaded) {
    History h = FromBody("2026=0102030405");
    HistoryGrid grid;
    grid.Load(h);
    h.draws.push_back(Draw::Make(2026, 2, {6, 7, 8, 9, 10}));
    grid.AddedByHand();
    h.draws.push_back(Draw::Make(2026, 3, {1, 7, 11, 14, 15}));
    h.draws.push_back(Draw::Make(2026, 4, {2, 3, 4, 5, 6}));
    // The 2 counts rows from the end: of four rows, 2 and 3 are marked as updated while row 1
    // stays hand-added.
    grid.AddedByUpdate(2);
    ASSERT_EQ(grid.RowCount(), 4u);
    EXPECT_TRUE(grid.IsHandAdded(1));
    EXPECT_FALSE(grid.IsUpdateAdded(1));
    EXPECT_TRUE(grid.IsUpdateAdded(2));
    EXPECT_TRUE(grid.IsUpdateAdded(3));
    EXPECT_EQ(grid.At(h, 2, 1).text, "01 07 11 14 15");
    const auto drawn = grid.At(h, 2, 8);  // 07
    EXPECT_EQ(drawn.kind, Kind::Drawn);
    EXPECT_EQ(drawn.text, "07");
    EXPECT_TRUE(drawn.picture);
    EXPECT_EQ(grid.At(h, 2, 3).kind, Kind::Empty);  // 02: no omission count yet
    // 15, never drawn in the loaded rows, keeps the count it had there.
    EXPECT_EQ(ColumnTexts(grid, h, 15), (std::vector<std::string>{"1", "", "15", ""}));

    // Loading recounts from 15's latest row, now row 2: the old count in row 0 goes blank and row
    // 3 gets 1.
    grid.Load(h);
    EXPECT_FALSE(grid.IsUpdateAdded(2));
    EXPECT_EQ(ColumnTexts(grid, h, 15), (std::vector<std::string>{"", "", "15", "1"}));
}

TEST(HistoryGrid, EmptyHistoryKeepsOneBlankRow) {
    const History h;
    HistoryGrid grid;
    grid.Load(h);
    // The row exists without a draw behind it, so At has to answer for row 0 of an empty history.
    EXPECT_EQ(grid.RowCount(), 1u);
    EXPECT_TRUE(grid.IsBlankRow(0));
    EXPECT_EQ(grid.At(h, 0, 0).kind, Kind::Empty);
}

}  // namespace
}  // namespace hd
