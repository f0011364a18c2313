#include "ui/window_layout.h"

#include <gtest/gtest.h>

namespace hd {
namespace {

TEST(WindowLayout, PanesShareTheWidthGridFirst) {
    const PaneWish list{151, 100};
    const PaneWish grid{655, 240};
    const PaneWish slips{344, 130};
    struct Case {
        int available;
        PaneWidths widths;
    };
    const Case cases[] = {
        {1400, {151, 905, 344}},  // room enough: the grid takes the rest
        {1150, {151, 655, 344}},  // exactly what all want
        {1000, {151, 655, 194}},  // the slips give first
        {850, {100, 620, 130}},   // then the list; the grid stays under its wish
        {470, {100, 240, 130}},   // all at their minimums
        {300, {100, 70, 130}},    // below the window's minimum the grid gives way last
        {-5, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PaneWidths out = SplitPanes(c.available, list, grid, slips);
        EXPECT_EQ(out, c.widths) << c.available;
        EXPECT_EQ(out.formList + out.statistics + out.slips, std::max(0, c.available));
    }
}

TEST(WindowLayout, UpperPaneKeepsTheLowerOnesMinimum) {
    const PaneWish slipList{290, 60};
    EXPECT_EQ(UpperPaneHeight(700, slipList, 80), 290);
    EXPECT_EQ(UpperPaneHeight(300, slipList, 80), 220);
    EXPECT_EQ(UpperPaneHeight(100, slipList, 80), 60);  // both cannot have their minimum
    EXPECT_EQ(UpperPaneHeight(40, slipList, 80), 40);
}

TEST(WindowLayout, StatusPanelsShrinkSoTheLastStaysInSight) {
    const std::array<int, 3> design{372, 369, 600};
    EXPECT_EQ(StatusPanelWidths(1600, design, 170), (std::array<int, 4>{372, 369, 600, 259}));
    EXPECT_EQ(StatusPanelWidths(1511, design, 170), (std::array<int, 4>{372, 369, 600, 170}));
    // 800 wide: the three share 630 in proportion and the warning keeps 170.
    const auto narrow = StatusPanelWidths(800, design, 170);
    EXPECT_EQ(narrow[3], 170 + 630 - narrow[0] - narrow[1] - narrow[2]);
    EXPECT_EQ(narrow[0], 372 * 630 / 1341);
    EXPECT_EQ(narrow[2], 600 * 630 / 1341);
    EXPECT_EQ(StatusPanelWidths(100, design, 170), (std::array<int, 4>{0, 0, 0, 100}));
}

TEST(WindowLayout, LegendFillsTheRestButKeepsItsMinimum) {
    EXPECT_EQ(LegendColumnWidth(900, 620, 133), 280);
    EXPECT_EQ(LegendColumnWidth(700, 620, 133), 133);
}

TEST(WindowLayout, LeavingMaximizedCentresTwoThirdsOfTheScreen) {
    EXPECT_EQ(RestoredFromMaximized(1920, 1080), (LayoutRect{320, 180, 1280, 720}));
    EXPECT_EQ(RestoredFromMaximized(1366, 768), (LayoutRect{228, 128, 910, 512}));
}

}  // namespace
}  // namespace hd
