#include "store/window_layout.h"

#include <algorithm>

namespace hd {

Layout ComputeLayout(const LayoutInput& in) {
    Layout out;
    // A window smaller than its fixed parts leaves the views at no size rather than below it.
    out.historyHeight = std::max(0, in.windowHeight - 2305);

    // The form list matches the history grid, less one line's worth so the statistics grid
    // leaves room for the progress bar below it.
    int listHeight = out.historyHeight;
    if (in.formListLineHeight > 0) listHeight -= listHeight % in.formListLineHeight;
    if (out.historyHeight - listHeight < 100) listHeight -= 180;
    listHeight = std::max(0, listHeight);
    out.formListHeight = listHeight;
    out.statsHeight = listHeight;

    out.statsWidth =
        std::max(0, in.windowWidth - in.historyWidth - in.formListWidth - in.slipListWidth - 480);
    if (out.statsWidth < kStatsFixedColumns) {
        out.statsHorizontalScroll = true;
        out.legendColumnWidth = kLegendMinimumWidth;
    } else {
        out.legendColumnWidth = out.statsWidth - kStatsFixedColumns;
    }

    out.slipListLeft = in.statsLeft + out.statsWidth + 45;
    out.slipViewLeft = out.slipListLeft;
    out.slipViewHeight = std::max(0, out.historyHeight - in.slipListHeight - 30);

    out.progress =
        LayoutRect{in.formListLeft - 15, in.statsTop + out.statsHeight + 15,
                   out.statsWidth + in.formListWidth + 90, out.historyHeight - out.statsHeight};
    out.lastPanelWidth =
        std::max(0, in.windowWidth - in.panelWidths[0] - in.panelWidths[1] - in.panelWidths[2]);
    return out;
}

LayoutRect RestoredFromMaximized(int screenWidth, int screenHeight) {
    const int width = screenWidth * 2 / 3;
    const int height = screenHeight * 2 / 3;
    return LayoutRect{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

}  // namespace hd
