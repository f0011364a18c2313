/*
 * Checks window layout arithmetic against exact figures. The first four tests pass ComputeLayout a
 * LayoutInput that starts at the design size and has at most two fields changed, so the figures of
 * the first test are the base from which the others can be worked out. The last test covers
 * RestoredFromMaximized, a separate calculation. No state passes between the tests.
 */
#include "store/window_layout.h"

#include <gtest/gtest.h>

namespace hd {
namespace {

TEST(WindowLayout, DesignSizeFigures) {
    const Layout out = ComputeLayout(LayoutInput{});
    EXPECT_EQ(out.historyHeight, 11315);
    EXPECT_EQ(out.formListHeight, 11135);  // a list of any height gives up 180 twips
    EXPECT_EQ(out.statsHeight, 11135);
    EXPECT_EQ(out.statsWidth, 11655);
    EXPECT_FALSE(out.statsHorizontalScroll);
    EXPECT_EQ(out.legendColumnWidth, 1825);
    EXPECT_EQ(out.slipListLeft, 17325);
    EXPECT_EQ(out.slipViewLeft, 17325);
    EXPECT_EQ(out.slipViewHeight, 6935);
    EXPECT_EQ(out.progress, (LayoutRect{3315, 12050, 14010, 180}));
    EXPECT_EQ(out.lastPanelWidth, 2680);
}

TEST(WindowLayout, NarrowWindowScrollsTheLegendColumn) {
    struct Case {
        int width;
        bool scroll;
        int legend;
    };
    // At 20975 the legend column gets 0, and every further twip goes to it: 25000 - 20975 = 4025.
    // Below that it is given 2000 and the grid scrolls.
    const Case cases[] = {
        {20974, true, 2000},  // statistics grid 9829 wide: one twip short
        {20975, false, 0},    // exactly the fixed columns
        {25000, false, 4025},
        {8000, true, 2000},  // smaller than the fixed parts: the grid has no width left
    };
    for (const auto& c : cases) {
        LayoutInput in;
        in.windowWidth = c.width;
        const Layout out = ComputeLayout(in);
        EXPECT_EQ(out.statsHorizontalScroll, c.scroll) << c.width;
        EXPECT_EQ(out.legendColumnWidth, c.legend) << c.width;
        EXPECT_GE(out.statsWidth, 0) << c.width;
        EXPECT_GE(out.lastPanelWidth, 0) << c.width;
    }
}

TEST(WindowLayout, ListThatSnapsToLinesKeepsItsHeightWhenFarEnoughBelow) {
    struct Case {
        int lineHeight;
        int listHeight;
    };
    // The history grid stays 11315 high. Lines of 300 snap the list to 37 * 300 = 11100; lines of
    // 250 snap it to 45 * 250 = 11250, which then gives up 180.
    const Case cases[] = {
        {0, 11135},    // any height: always 180 less
        {300, 11100},  // snapped 215 below the grid: kept
        {250, 11070},  // snapped only 65 below: 180 less
    };
    for (const auto& c : cases) {
        LayoutInput in;
        in.formListLineHeight = c.lineHeight;
        const Layout out = ComputeLayout(in);
        EXPECT_EQ(out.formListHeight, c.listHeight) << c.lineHeight;
        EXPECT_EQ(out.statsHeight, c.listHeight) << c.lineHeight;
        // The progress strip fills what the list leaves free: 180, 215 and 245 twips.
        EXPECT_EQ(out.progress.height, out.historyHeight - c.listHeight) << c.lineHeight;
    }
}

TEST(WindowLayout, TinyWindowGivesNoNegativeSizes) {
    LayoutInput in;
    in.windowWidth = 1000;
    in.windowHeight = 1000;
    const Layout out = ComputeLayout(in);
    EXPECT_EQ(out.historyHeight, 0);
    EXPECT_EQ(out.formListHeight, 0);
    EXPECT_EQ(out.slipViewHeight, 0);
    EXPECT_EQ(out.statsWidth, 0);
}

TEST(WindowLayout, LeavingMaximizedCentresTwoThirdsOfTheScreen) {
    EXPECT_EQ(RestoredFromMaximized(1920, 1080), (LayoutRect{320, 180, 1280, 720}));
    // Two thirds of 1366 is cut to 910, and the left edge is (1366 - 910) / 2 = 228.
    EXPECT_EQ(RestoredFromMaximized(1366, 768), (LayoutRect{228, 128, 910, 512}));
}

}  // namespace
}  // namespace hd
