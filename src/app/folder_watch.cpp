/*
 * Turns file, folder and application-state notices into one delayed signal. Each notice goes to
 * Soon, which starts the timer; when that runs out, the watch list is renewed first and the signal
 * sent after.
 */
#include "app/folder_watch.h"

#include <QGuiApplication>

#include "store/file_names.h"

namespace hd::app {

namespace {

// A slip run replaces thousands of files in the slip folder: its notices settle into one.
constexpr int kSettleMs = 300;

QString PathText(const std::filesystem::path& path) {
    const auto utf8 = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()),
                             static_cast<qsizetype>(utf8.size()));
}

}  // namespace

FolderWatch::FolderWatch(const std::filesystem::path& appDir, QObject* parent)
    : QObject(parent), appDir_(appDir) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        Watch();  // a replaced file is a new one to watch
        emit mayHaveChanged();
    });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FolderWatch::Soon);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::Soon);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) Soon();
            });
    Watch();
}

// Adds what is missing and removes nothing, so it can be called again at any time. Paths that do
// not exist yet are left out; a later call picks them up.
void FolderWatch::Watch() {
    QStringList paths;
    for (const std::string_view file : {files::kHistoryStore, files::kViewStateFile}) {
        const std::filesystem::path path = files::In(appDir_, file);
        for (const auto& watched : {path, path.parent_path()}) {
            std::error_code error;
            if (std::filesystem::exists(watched, error)) paths << PathText(watched);
        }
    }
    // Both files may lie in the same folder, which would then be listed twice.
    paths.removeDuplicates();
    const QStringList watched = watcher_.files() + watcher_.directories();
    for (const QString& path : paths) {
        if (!watched.contains(path)) watcher_.addPath(path);
    }
}

// Starting a running timer begins its wait again: notices at 0, 100 and 250 ms give one signal at
// about 550 ms.
void FolderWatch::Soon() {
    settle_.start();
}

}  // namespace hd::app
