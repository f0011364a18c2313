// What the window needs from its surroundings; tests replace the parts that reach outside.
#pragma once

#include <QUrl>
#include <filesystem>
#include <functional>

#include "net/program_start.h"

namespace hd::app {

class Prompts;

struct Environment {
    std::filesystem::path appDir;
    Prompts* prompts = nullptr;
    std::function<bool()> trayAvailable;       // a notification area to put an icon in
    std::function<void(const QUrl&)> openUrl;  // the user's browser
    std::filesystem::path programFile;         // the running program; empty: hd15x5 in appDir
    ProgramLauncher startProgram;              // starts the updater after an online upgrade
};
Environment DesktopEnvironment(std::filesystem::path appDir, Prompts& prompts);

}  // namespace hd::app
