// The main window's resize layout, as a pure function of sizes in twips. The window size is the
// outer size of the classic window (caption, borders, menu bar, toolbar and status bar included),
// which the stored window placement also uses.
#pragma once

namespace hd {

struct LayoutInput {
    int windowWidth = 22800;
    int windowHeight = 13620;
    int historyWidth = 3240;  // CPhistory, collapsed
    int formListLeft = 3330;
    int formListWidth = 2265;
    // A list that snaps to whole lines is shown this many twips per line; 0 when it takes any
    // height.
    int formListLineHeight = 0;
    int statsLeft = 5625;
    int statsTop = 900;
    int slipListWidth = 5160;
    int slipListHeight = 4350;
    int panelWidths[3] = {5580, 5540, 9000};
};

struct LayoutRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LayoutRect&) const = default;
};

struct Layout {
    int historyHeight = 0;
    int formListHeight = 0;
    int statsWidth = 0;
    int statsHeight = 0;
    bool statsHorizontalScroll = false;
    int legendColumnWidth = 0;  // column 7 of the statistics grid
    int slipListLeft = 0;
    int slipViewLeft = 0;
    int slipViewHeight = 0;
    LayoutRect progress;
    int lastPanelWidth = 0;
    bool operator==(const Layout&) const = default;
};

// Below this statistics-grid width the fixed columns no longer fit and the legend column keeps
// a width of its own behind a horizontal scroll bar.
inline constexpr int kStatsFixedColumns = 9830;
inline constexpr int kLegendMinimumWidth = 2000;

Layout ComputeLayout(const LayoutInput& input);

// Where a window that leaves the maximized state goes: two thirds of the screen, centred.
LayoutRect RestoredFromMaximized(int screenWidth, int screenHeight);

}  // namespace hd
