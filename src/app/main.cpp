// hd15x5: the desktop program. It keeps its data beside itself; --appdir DIR uses another
// folder (tests, portable copies).
#include <QApplication>
#include <QStringList>

#include "app/main_window.h"
#include "app/prompts.h"
#include "app/shutdown_signals.h"
#include "ui/look.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hd15x5"));
    QApplication::setApplicationVersion(QStringLiteral(HD_VERSION));
    hd::ui::InstallFontSubstitutions();

    QString appDir = QCoreApplication::applicationDirPath();
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--appdir"));
    if (at >= 0 && at + 1 < args.size()) appDir = args[at + 1];

    hd::app::DialogPrompts prompts;
    hd::app::MainWindow window(
        hd::app::DesktopEnvironment(std::filesystem::path(appDir.toStdString()), prompts));
    if (!window.ClaimDataFolder()) return 0;  // another window has the folder: the user left
    if (!window.Start()) return 0;            // no name given: end without loading anything
    // From here on a stop signal closes the window the way the user would, then the program
    // ends even if another window of it is still open.
    hd::app::ShutdownSignals stopSignals(&window);
    QObject::connect(&stopSignals, &hd::app::ShutdownSignals::windowClosed, &app,
                     [] { QCoreApplication::exit(0); });
    return app.exec();
}
