// Notices when another program (a second window, hd15x5-cli) may have changed the draw store or
// the slip list: the files and their folders are watched (a stored file is replaced by a rename,
// which only its folder sees), and the window's return to the front counts too, for systems
// where watching is not to be had. Many changes close together give one notice.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <filesystem>

namespace hd::app {

class FolderWatch : public QObject {
    Q_OBJECT
  public:
    explicit FolderWatch(const std::filesystem::path& appDir, QObject* parent = nullptr);

  signals:
    // The files may have changed: look at them again.
    void mayHaveChanged();

  private:
    void Watch();
    void Soon();

    std::filesystem::path appDir_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};

}  // namespace hd::app
