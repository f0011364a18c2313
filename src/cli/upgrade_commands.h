// hd15x5-cli upgrade: the window's 在线升级 for the desktop program in DIR, on the same
// functions; it says what it did instead of closing a window.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "cli/commands.h"

namespace hd::cli {

inline constexpr const char* kUpgradeAbout =
    "compare the desktop program's version with the site's version list (--site, else\n"
    "the setting \"wz\" in data/hd15x5/sz.ini); when they differ, place the new program\n"
    "as DIR/hd15x5bak and DIR/Update (unless the one there has the list's SHA-256), each\n"
    "only when its SHA-256 matches the list, then start Update, which swaps hd15x5 once\n"
    "hd15x5-cli has ended (plain http only to this machine, on every redirect too)";

struct UpgradeOptions : FolderOptions {
    std::optional<std::string> site;
    bool noStart = false;
};

void DeclareUpgrade(CLI::App& command, UpgradeOptions& options);
int Upgrade(const UpgradeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hd::cli
