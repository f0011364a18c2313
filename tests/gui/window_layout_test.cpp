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

TEST(WindowLayout, ARestoredWindowIsKeptWithinTheAvailableScreen) {
    const LayoutRect laptop{0, 0, 1280, 770};  // 1280 x 800 less a 30-pixel task bar
    const FrameMargins none{};
    const FrameMargins frame{4, 28, 4, 4};
    struct Case {
        LayoutRect saved;
        LayoutRect available;
        FrameMargins frame;
        LayoutRect kept;
    };
    const Case cases[] = {
        {{100, 80, 1000, 600}, laptop, none, {100, 80, 1000, 600}},    // fits: untouched
        {{40, 30, 1500, 950}, laptop, none, {0, 0, 1280, 770}},        // too large both ways
        {{40, 30, 1500, 950}, laptop, frame, {4, 28, 1272, 738}},      // the frame counts too
        {{600, 400, 1000, 600}, laptop, none, {280, 170, 1000, 600}},  // hangs off: moved in
        {{-300, -50, 800, 600}, laptop, none, {0, 0, 800, 600}},       // off the top left
        {{0, 0, 1280, 770}, laptop, none, {0, 0, 1280, 770}},          // exactly the screen
        // A second screen to the right, and one above whose task bar is at its top.
        {{3000, 100, 800, 600}, {1920, 0, 1280, 1024}, none, {2400, 100, 800, 600}},
        {{100, -900, 800, 600}, {0, -1050, 1680, 1010}, frame, {100, -900, 800, 600}},
        {{100, -1200, 800, 600}, {0, -1050, 1680, 1010}, frame, {100, -1022, 800, 600}},
    };
    for (const Case& c : cases) {
        const LayoutRect kept = KeptOnScreen(c.saved, c.available, c.frame);
        EXPECT_EQ(kept, c.kept) << c.saved.left << "," << c.saved.top << " " << c.saved.width << "x"
                                << c.saved.height;
    }
}

}  // namespace
}  // namespace hd
