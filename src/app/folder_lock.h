// The data folder's lock file: one window at a time keeps its settings and view state in a
// folder. QLockFile writes the holder's process id into the file, so the lock of a program that
// crashed is seen to be stale and taken over.
#pragma once

#include <QString>
#include <filesystem>
#include <memory>
#include <string_view>

class QLockFile;

namespace hd::app {

// Beside the folders it guards, so the program folder's own data folder carries it.
inline constexpr std::string_view kFolderLockFile = "data/hd15x5.lock";

class FolderLock {
  public:
    enum class State {
        Held,        // ours until this object goes
        InUse,       // a live process has it
        Unavailable  // the file cannot be made (a read-only folder): there is nothing to guard
    };

    explicit FolderLock(const std::filesystem::path& appDir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State TryHold();
    // The process that has the lock, after InUse; 0 when the file could not be read.
    qint64 HolderPid() const;
    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path file_;
    std::unique_ptr<QLockFile> lock_;
};

// The question to a window that finds its data folder in use: 退出 (the default) leaves, 仍然打开
// opens the window without keeping its settings and view at shutdown.
QString FolderInUseText(const std::filesystem::path& dataFolder, qint64 holderPid);

}  // namespace hd::app
