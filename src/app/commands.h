// The window's commands and the tables that put them on the menu bar, the toolbar and the
// right-click menu. One dispatch serves all three.
#pragma once

#include <optional>
#include <span>

namespace hd::app {

enum class Command {
    UpdateResults,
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
};

// One menu line: a caption "-" is a separator; a sub-menu lists its own lines.
struct MenuLine {
    const char* caption;
    std::optional<Command> command;
    const char* objectName = nullptr;
    std::span<const MenuLine> subMenu = {};
};

struct MenuTitle {
    const char* caption;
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

}  // namespace hd::app
