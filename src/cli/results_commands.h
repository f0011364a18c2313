// hd15x5-cli update, import and export: the draw history from the results site, from a draw
// file, and into one; the same functions as the window's 更新数据, 导入开奖数据… and 导出开奖数据….
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "cli/commands.h"

namespace hd::cli {

inline constexpr const char* kUpdateAbout =
    "fetch the new draws from the results site (--site, else the setting \"kj\" in\n"
    "data/hd15x5/sz.ini) and store them; print each draw stored";
inline constexpr const char* kImportAbout =
    "read a draw file (text or CSV: a period and five numbers a line) and store its new\n"
    "draws; print what was read, the rejected lines with their reasons (exit status 3\n"
    "when there are any), each draw stored";
inline constexpr const char* kExportAbout = "write the whole draw history to FILE as CSV";

struct UpdateOptions : FolderOptions {
    std::optional<std::string> site;
};
struct ImportOptions : FolderOptions {
    std::string file;
    bool dryRun = false;
};
struct ExportOptions : FolderOptions {
    std::string file;
};

void DeclareUpdate(CLI::App& command, UpdateOptions& options);
void DeclareImport(CLI::App& command, ImportOptions& options);
void DeclareExport(CLI::App& command, ExportOptions& options);

int Update(const UpdateOptions& options, std::ostream& out, std::ostream& err);
int Import(const ImportOptions& options, std::ostream& out, std::ostream& err);
int Export(const ExportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace hd::cli
