// 访问网站 and 在线升级 in the window. The upgrade's downloads run on the background job (the
// window waits, the progress bar shows the bytes, Cancel stops them); the outcome is told on the
// window's thread, and a placed upgrade starts the updater and closes the window the normal way.
#pragma once

#include <QObject>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "net/program_start.h"
#include "net/upgrade.h"
#include "workspace/user_port.h"

namespace hd::app {

class CommandRoute;
class JobPresenter;

struct UpgradeSetup {
    std::filesystem::path dataFolder;           // its settings file holds the site's address
    UpgradePlace place;                         // the program's own folder and name
    ProgramLauncher launcher;                   // empty: nothing can be started
    std::vector<std::string> programArguments;  // for the new program, as this one got them
};

// The setup of a window: the program file it runs from (empty: "hd15x5" in the data folder) and
// the arguments it was started with, which the new program gets again.
UpgradeSetup UpgradeSetupFor(const std::filesystem::path& dataFolder,
                             const std::filesystem::path& programFile, ProgramLauncher launcher);

class UpgradeController : public QObject {
    Q_OBJECT
  public:
    UpgradeController(UpgradeSetup setup, UserPort& port, JobPresenter& jobs,
                      std::function<void()> closeWindow, QObject* parent = nullptr);

    // Takes its commands on the route.
    void RegisterCommands(CommandRoute& route);

    void VisitSite();
    void OnlineUpgrade();

  private:
    UpgradeSetup setup_;
    UserPort& port_;
    JobPresenter& jobs_;
    std::function<void()> closeWindow_;
};

}  // namespace hd::app
