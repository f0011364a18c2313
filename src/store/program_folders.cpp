/*
 * Decides which folder holds the program's data and where its shipped files are read from.
 * ChooseDataFolder takes the first that applies: the folder named by the caller, the program's own
 * folder unless it is an installed copy, then the user's data folder, which it creates. Everything
 * it needs from the environment arrives in Surroundings, filled by ThisProcess. ShippedFolder and
 * ShippedFile handle the reading side and create nothing.
 */
#include "store/program_folders.h"

#include <cerrno>
#include <cstdlib>

#include "store/file_names.h"
#include "store/platform.h"
#include "store/text_codec.h"

namespace hd {

namespace {

// An unset variable and an empty one both come back as an empty string, and are treated alike from
// here on.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool InInstalledTree(const std::filesystem::path& programFolder) {
    std::error_code error;
    // The name alone is not enough, as any folder may be called bin; the share folder must exist
    // beside it. An error while looking counts as no.
    return programFolder.filename() == kInstalledBinFolder &&
           std::filesystem::is_directory(files::In(programFolder, kInstalledShareFolder), error);
}

// $XDG_DATA_HOME/hd15x5, else ~/.local/share/hd15x5. A relative XDG_DATA_HOME is not valid
// and is passed over, as the desktop's other programs do.
std::filesystem::path UserDataFolder(const Surroundings& surroundings) {
    const std::filesystem::path xdg = surroundings.xdgDataHome;
    if (xdg.is_absolute()) return xdg / "hd15x5";
    if (surroundings.home.empty()) return {};
    return std::filesystem::path(surroundings.home) / ".local" / "share" / "hd15x5";
}

}  // namespace

Surroundings ThisProcess() {
    return {ProgramFolder(), Environment("XDG_DATA_HOME"), Environment("HOME")};
}

std::filesystem::path ProgramFolder() {
    const auto program = platform::RunningProgram();
    if (!program.empty()) return program.parent_path();
    std::error_code error;
    return std::filesystem::current_path(error);
}

bool IsWritableFolder(const std::filesystem::path& folder) {
    return platform::CanWriteFolder(folder);
}

bool IsInstalledCopy(const std::filesystem::path& programFolder) {
    // The second test catches an administrator, who can write to the installed folder but must not
    // keep data there.
    return !IsWritableFolder(programFolder) || InInstalledTree(programFolder);
}

DataFolder ChooseDataFolder(const std::filesystem::path& chosen, const Surroundings& surroundings) {
    if (!chosen.empty()) return {chosen, ""};
    if (!IsInstalledCopy(surroundings.program)) return {surroundings.program, ""};

    const auto folder = UserDataFolder(surroundings);
    if (folder.empty()) {
        return {{}, "no data folder: HOME is not set (--dir DIR names one)"};
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        // When nothing was reported but the path is still no folder, ENOTDIR supplies a reason for
        // the message.
        const int code = error ? error.value() : ENOTDIR;
        return {{},
                "cannot make the data folder " + folder.string() + ": " + SystemErrorText(code)};
    }
    return {folder, ""};
}

std::filesystem::path ShippedFolder(const std::filesystem::path& programFolder) {
    if (!InInstalledTree(programFolder)) return programFolder;
    // Folds the ".." away as text: /usr/bin/../share/hd15x5 becomes /usr/share/hd15x5.
    return files::In(programFolder, kInstalledShareFolder).lexically_normal();
}

std::filesystem::path ShippedFile(const std::filesystem::path& dataFolder,
                                  std::string_view relative,
                                  const std::filesystem::path& shippedFolder) {
    const auto own = files::In(dataFolder, relative);
    std::error_code error;
    if (std::filesystem::is_regular_file(own, error)) return own;
    // Returned without checking that it exists, so opening it can still fail.
    return files::In(shippedFolder, relative);
}

}  // namespace hd
