// The window's commands and the tables that put them on the menu bar, the toolbar, the
// right-click menu and the ball panel. Every command, from these or from a key or a click in a
// grid, reaches its controller through the one route (app/command_route.h).
#pragma once

#include <optional>
#include <span>

namespace hd::app {

enum class Command {
    UpdateResults,
    ImportDraws,
    ExportDraws,
    Exit,
    ShowParameters,
    RunStatistics,
    Verify,
    SelectAllRows,
    InvertRows,
    ClearUnselectedRows,
    MakeSlips,
    SelectAllSlips,
    InvertSlips,
    ClearUnselectedSlips,
    OptimiseSlips,
    PrizeCheck,
    VisitSite,
    OnlineUpgrade,
    MakeWheel,
    RunBacktest,
    // The ball panel's buttons.
    PickAllBalls,
    InvertBalls,
    AddBallRow,
    SortBalls,
    // The window's own keys and buttons.
    CancelJob,  // the Cancel button beside the progress bar, or Esc
    ShowAbout,  // F1
    Regroup,    // 随机分组 in the parameter frame
    // Clicks and keys on the grids, the lists and the ball panel; the target says where.
    EnterDrawByHand,       // the history grid's numbers: right button or menu key
    OpenOutsideChart,      // the history grid elsewhere: right button or menu key
    PressRow,              // a press on a statistics row: a range's anchor, or the range
    ToggleRowTick,         // a row's tick column, or Space on the row
    ShowFormOfRow,         // a row's form column
    LoadRowIntoBallPanel,  // a row's item column
    OpenTrendChart,        // a row's legend column
    SortRows,              // a column's header
    ShowFormDetail,        // the form list's entry the user stopped on
    ShowSlip,              // a left click on the slip list
    ClickBall,             // a ball on the ball panel
    // The trend chart's paging buttons and its menu.
    PageChartEarlier,
    PageChartLater,
    CloseChart,
    SaveChart,
};
// The commands are numbered from 0 without gaps; the last one above ends the count.
inline constexpr int kCommandCount = static_cast<int>(Command::SaveChart) + 1;

// One menu line: a caption "-" is a separator; a sub-menu lists its own lines. The mnemonic is
// the letter that picks the line with the keyboard (shown as "(X)" after the caption); the
// shortcut a standard key that runs the command from anywhere in the window.
struct MenuLine {
    const char* caption;
    std::optional<Command> command;
    const char* objectName = nullptr;
    char mnemonic = 0;
    const char* shortcut = nullptr;
    std::span<const MenuLine> subMenu = {};
};

struct MenuTitle {
    const char* caption;
    char mnemonic;
    std::span<const MenuLine> lines;
};

std::span<const MenuTitle> MenuBarTable();
std::span<const MenuLine> RightClickTable();

// Toolbar buttons 1..19 in order; a button without caption is a separator.
struct ToolbarButton {
    const char* caption;
    const char* tooltip;
    std::optional<Command> command;
};
std::span<const ToolbarButton> ToolbarTable();

// The ball panel's buttons by object name.
struct PanelButton {
    const char* objectName;
    Command command;
};
std::span<const PanelButton> BallPanelButtons();

}  // namespace hd::app
