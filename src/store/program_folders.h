// Where the program keeps its data (AppDir) and where it finds the cues and pictures it came
// with. The window and hd15x5-cli decide both the same way, here.
//
// A copy the user can write to (a portable copy, the build folder) keeps its data beside itself,
// so existing data folders keep working. An installed copy keeps the data in the user's data
// folder ($XDG_DATA_HOME/hd15x5, else ~/.local/share/hd15x5) and reads its shipped files from
// share/hd15x5 of its installed tree. A folder named on the command line is used as it is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hd {

// The installed tree: bin/hd15x5 beside share/hd15x5 (the install rules use the same names).
inline constexpr std::string_view kInstalledBinFolder = "bin";
inline constexpr std::string_view kInstalledShareFolder = "../share/hd15x5";

// What the choice depends on outside the command line; tests give their own.
struct Surroundings {
    std::filesystem::path program;  // the folder the program file is in
    std::string xdgDataHome;        // $XDG_DATA_HOME, may be empty
    std::string home;               // $HOME, may be empty
};
Surroundings ThisProcess();

// The folder of the running program file.
std::filesystem::path ProgramFolder();

bool IsWritableFolder(const std::filesystem::path& folder);

// A copy whose files belong to whoever installed it (the package manager, an administrator): its
// folder cannot be written, or it sits in an installed tree. It must not write beside itself
// and cannot replace its own files.
bool IsInstalledCopy(const std::filesystem::path& programFolder);

// The data folder for one start. `chosen` is the folder the command line named (empty: none).
// The user's data folder is made when missing; `error` says why there is no folder.
struct DataFolder {
    std::filesystem::path path;
    std::string error;
};
DataFolder ChooseDataFolder(const std::filesystem::path& chosen,
                            const Surroundings& surroundings = ThisProcess());

// Where an installed tree keeps the shipped files, else the program's own folder.
std::filesystem::path ShippedFolder(const std::filesystem::path& programFolder);

// A shipped file (relative, like "music/ok.wav"): the data folder's own copy when it has one, so
// a folder that always had its cues beside it keeps them, else the one that came with the program.
// Only a regular file counts as a copy: a FIFO or a device there would hold up the window.
std::filesystem::path ShippedFile(
    const std::filesystem::path& dataFolder, std::string_view relative,
    const std::filesystem::path& shippedFolder = ShippedFolder(ProgramFolder()));

}  // namespace hd
