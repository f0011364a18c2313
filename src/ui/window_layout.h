// The main window's layout rules as pure functions of sizes in pixels: how the panes share the
// width, how the slip pane splits its height, how the status panels share the bar, and the
// statistics grid's legend column. The window applies them whenever its size changes.
#pragma once

#include <array>

namespace hd {

struct LayoutRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LayoutRect&) const = default;
};

// Where a window that leaves the maximized state goes: two thirds of the screen, centred.
LayoutRect RestoredFromMaximized(int screenWidth, int screenHeight);

// The room a window's frame takes around its client area (title bar, borders).
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A window's client rectangle kept, with its frame, within a screen's available area (the
// screen less its task bars): no larger than the area, then moved as little as it takes to be
// wholly on it. A window that fits already stays as it is.
LayoutRect KeptOnScreen(LayoutRect window, LayoutRect available, FrameMargins frame = {});

// How much room a pane would like and how little it can still be used with.
struct PaneWish {
    int wanted = 0;
    int minimum = 0;
};

struct PaneWidths {
    int formList = 0;
    int statistics = 0;
    int slips = 0;
    bool operator==(const PaneWidths&) const = default;
};

// Shares `available` among the form list, the statistics grid and the slip pane. The list and
// the slips get what they want and the grid the rest; a grid short of what it wants takes from
// the slips first, then from the list, each down to its minimum. No width is negative.
PaneWidths SplitPanes(int available, PaneWish formList, PaneWish statistics, PaneWish slips);

// The upper of two stacked panes: what it wants, within its minimum and what leaves the lower
// one its minimum.
int UpperPaneHeight(int available, PaneWish upper, int lowerMinimum);

// Status panels 1 to 3 keep their design widths while the bar has room for them and for
// `lastMinimum` of panel 4, which takes the rest; on a narrower bar they shrink in proportion so
// that panel 4 keeps its minimum (or all there is).
std::array<int, 4> StatusPanelWidths(int available, std::array<int, 3> design, int lastMinimum);

// Column 7 of the statistics grid fills the room the other columns leave, but never drops
// below `minimum` (a horizontal scroll bar then shows the rest).
int LegendColumnWidth(int viewportWidth, int otherColumns, int minimum);

}  // namespace hd
