/*
 * Computes window, pane and panel sizes by integer arithmetic, without touching a window. Where a
 * width is shared out, one part takes the remainder, so the parts add up to the available width
 * whatever the divisions round away.
 */
#include "ui/window_layout.h"

#include <algorithm>

namespace hd {

LayoutRect RestoredFromMaximized(int screenWidth, int screenHeight) {
    const int width = screenWidth * 2 / 3;
    const int height = screenHeight * 2 / 3;
    return LayoutRect{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

LayoutRect KeptOnScreen(LayoutRect window, LayoutRect available, FrameMargins frame) {
    // The client area the available one leaves inside the frame.
    const LayoutRect room{available.left + frame.left, available.top + frame.top,
                          std::max(0, available.width - frame.left - frame.right),
                          std::max(0, available.height - frame.top - frame.bottom)};
    // Size is cut before position: std::clamp needs its lower bound no greater than its upper,
    // which holds once the window is no larger than the room.
    window.width = std::min(window.width, room.width);
    window.height = std::min(window.height, room.height);
    window.left = std::clamp(window.left, room.left, room.left + room.width - window.width);
    window.top = std::clamp(window.top, room.top, room.top + room.height - window.height);
    return window;
}

PaneWidths SplitPanes(int available, PaneWish formList, PaneWish statistics, PaneWish slips) {
    available = std::max(0, available);
    PaneWidths out{std::max(formList.wanted, formList.minimum), 0,
                   std::max(slips.wanted, slips.minimum)};
    int short_ =
        std::max(statistics.wanted, statistics.minimum) - (available - out.formList - out.slips);
    // With 1000 available, a list of 200 (minimum 150), slips of 300 (minimum 220) and a grid
    // wanting 600, the grid is 100 short: the slips give 80, the list 20, leaving 180, 600 and
    // 220.
    for (int* giver : {&out.slips, &out.formList}) {
        const int minimum = giver == &out.slips ? slips.minimum : formList.minimum;
        // A grid with room to spare makes short_ negative, which the clamp turns into giving
        // nothing.
        const int given = std::clamp(short_, 0, std::max(0, *giver - minimum));
        *giver -= given;
        short_ -= given;
    }
    // Below every minimum (the window's own minimum prevents it) the grid gives way last.
    out.formList = std::min(out.formList, available);
    out.slips = std::min(out.slips, available - out.formList);
    out.statistics = available - out.formList - out.slips;
    return out;
}

int UpperPaneHeight(int available, PaneWish upper, int lowerMinimum) {
    const int most = std::max(0, available - lowerMinimum);
    // If both minimums do not fit, the upper pane's wins: 250 available with minimums 100 and 200
    // gives the upper 100.
    return std::min(std::max(upper.wanted, upper.minimum),
                    std::max(most, std::min(upper.minimum, available)));
}

std::array<int, 4> StatusPanelWidths(int available, std::array<int, 3> design, int lastMinimum) {
    available = std::max(0, available);
    lastMinimum = std::clamp(lastMinimum, 0, available);
    const int designed = design[0] + design[1] + design[2];
    std::array<int, 4> out{design[0], design[1], design[2], 0};
    if (designed + lastMinimum > available && designed > 0) {
        // With 400 available, designs of 100, 200 and 300 and a last minimum of 100, room is 300
        // and the panels get 50, 100 and 150.
        const int room = available - lastMinimum;
        for (int i = 0; i < 3; ++i) {
            out[i] = static_cast<int>(static_cast<long long>(design[i]) * room / designed);
        }
    }
    out[3] = available - out[0] - out[1] - out[2];
    return out;
}

int LegendColumnWidth(int viewportWidth, int otherColumns, int minimum) {
    return std::max(minimum, viewportWidth - otherColumns);
}

}  // namespace hd
