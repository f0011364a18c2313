// The window's commands and the tables that put them on the menu bar, the toolbar and the
// right-click menu. One dispatch serves all three.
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
};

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
