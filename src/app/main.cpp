// hd15x5: the desktop program. It keeps its data beside itself; --appdir DIR (or --dir DIR, as
// hd15x5-cli spells it) uses another folder (tests, portable copies).
#include <QApplication>
#include <QCommandLineParser>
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

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("华东15选5 号码分析"));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption folder(
        {QStringLiteral("appdir"), QStringLiteral("dir")},
        QStringLiteral("Keep the data in DIR instead of beside the program (hd15x5-cli takes the "
                       "same folder with the same option)."),
        QStringLiteral("DIR"));
    options.addOption(folder);
    options.process(app);  // --help, --version and unknown options end here
    const QString appDir =
        options.isSet(folder) ? options.value(folder) : QCoreApplication::applicationDirPath();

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
