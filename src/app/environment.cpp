/*
 * Fills in the environment for the real desktop from Qt's services; the prompts are kept as a bare
 * pointer, so they must outlive it.
 */
#include "app/environment.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QSystemTrayIcon>

namespace hd::app {

Environment DesktopEnvironment(std::filesystem::path appDir, Prompts& prompts) {
    Environment env;
    env.appDir = std::move(appDir);
    env.prompts = &prompts;
    env.trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    env.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // Read at once, unlike the calls above, so the application object must already exist.
    env.programFile = QCoreApplication::applicationFilePath().toStdString();
    env.startProgram = StartProgram;
    return env;
}

}  // namespace hd::app
