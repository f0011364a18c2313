// hd15x5-cli run as a user runs it, for the tests of its commands.
#pragma once

#include <filesystem>
#include <string>

#include "test_support/run_command.h"

namespace hd::testing_support {

// The program with `arguments` (words as a user types them, '...' around one with spaces);
// standard error joined to standard output.
inline CommandOutcome Cli(const std::string& arguments) {
    return RunCommand(HD_CLI_PATH, arguments);
}

// The option naming the data folder, as one word whatever the folder's name.
inline std::string DirOption(const std::filesystem::path& folder) {
    return "--dir '" + folder.string() + "'";
}

}  // namespace hd::testing_support
