// Starting another program that outlives this one: the upgrade starts the updater, the updater
// the new program. The upgrade goes through a launcher function, so that tests see what would
// be started without starting anything.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hd {

// Starts `program` with `arguments` in a session of its own, without waiting for it; it keeps
// none of this process's open files. Returns "" when it started, else why not.
std::string StartProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments);

using ProgramLauncher = std::function<std::string(const std::filesystem::path& program,
                                                  const std::vector<std::string>& arguments)>;

}  // namespace hd
