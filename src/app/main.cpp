// hd15x5: the desktop program. It keeps its data beside itself, or in the user's data folder
// when it is an installed copy (store/program_folders.h); --appdir DIR (or --dir DIR, as
// hd15x5-cli spells it) uses another folder (tests, portable copies).
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>

#include "app/main_window.h"
#include "app/prompts.h"
#include "app/shutdown_signals.h"
#include "store/platform.h"
#include "store/program_folders.h"
#include "ui/look.h"

namespace {

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The usage; without an application object yet Qt does not know the program's name.
QString Usage(const QCommandLineParser& options) {
    return options.helpText().replace(QStringLiteral("<executable_name>"),
                                      QStringLiteral("hd15x5"));
}

}  // namespace

int main(int argc, char* argv[]) {
    hd::platform::KeepFreedMemoryForReuse();
    QApplication::setApplicationName(QStringLiteral("hd15x5"));
    QApplication::setApplicationVersion(QStringLiteral(HD_VERSION));

    // The command line is read before the window system is reached, so that --help, --version
    // and a wrong option answer in a terminal without a display too.
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("华东15选5 号码分析"));
    const QCommandLineOption help = options.addHelpOption();
    const QCommandLineOption version = options.addVersionOption();
    const QCommandLineOption folder(
        {QStringLiteral("appdir"), QStringLiteral("dir")},
        QStringLiteral("Keep the data in DIR instead of beside the program, or in the user's data "
                       "folder for an installed copy (hd15x5-cli takes the same folder with the "
                       "same option)."),
        QStringLiteral("DIR"));
    options.addOption(folder);
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!options.parse(arguments)) {
        Print(stderr, QStringLiteral("hd15x5: %1\n\n%2").arg(options.errorText(), Usage(options)));
        return 2;
    }
    if (options.isSet(help)) {
        Print(stdout, Usage(options));
        return 0;
    }
    if (options.isSet(version)) {
        Print(stdout, QStringLiteral("hd15x5 %1\n").arg(QStringLiteral(HD_VERSION)));
        return 0;
    }

    QApplication app(argc, argv);
    hd::ui::InstallFontSubstitutions();
    const auto data = hd::ChooseDataFolder(
        options.isSet(folder) ? std::filesystem::path(options.value(folder).toStdString())
                              : std::filesystem::path());
    if (!data.error.empty()) {
        QMessageBox::critical(nullptr, QStringLiteral("华东15选5"),
                              QString::fromStdString(data.error));
        return 1;
    }

    hd::app::DialogPrompts prompts;
    hd::app::MainWindow window(hd::app::DesktopEnvironment(data.path, prompts));
    if (!window.ClaimDataFolder()) return 0;  // another window has the folder: the user left
    if (!window.Start()) return 0;            // no name given: end without loading anything
    // From here on a stop signal closes the window the way the user would, then the program
    // ends even if another window of it is still open.
    hd::app::ShutdownSignals stopSignals(&window);
    QObject::connect(&stopSignals, &hd::app::ShutdownSignals::windowClosed, &app,
                     [] { QCoreApplication::exit(0); });
    return app.exec();
}
