#include "app/folder_lock.h"

#include <QDir>
#include <QLockFile>
#include <system_error>

#include "store/file_names.h"

namespace hd::app {

FolderLock::FolderLock(const std::filesystem::path& appDir)
    : file_(files::In(appDir, kFolderLockFile)),
      lock_(std::make_unique<QLockFile>(QString::fromStdString(file_.string()))) {
    // The lock lasts as long as the window, however long that is: only a dead holder makes it
    // stale, never its age.
    lock_->setStaleLockTime(0);
}

FolderLock::~FolderLock() = default;  // QLockFile removes a file it holds

FolderLock::State FolderLock::TryHold() {
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);  // shows as Unavailable
    if (lock_->tryLock(0)) return State::Held;
    if (lock_->error() != QLockFile::LockFailedError) return State::Unavailable;
    // A file without a holder in it (cut short by a crash or a power cut) would never turn
    // stale by age; a live holder keeps its file flock()ed, so removing it fails then.
    if (!lock_->getLockInfo(nullptr, nullptr, nullptr) && lock_->removeStaleLockFile() &&
        lock_->tryLock(0)) {
        return State::Held;
    }
    return State::InUse;
}

qint64 FolderLock::HolderPid() const {
    qint64 pid = 0;
    return lock_->getLockInfo(&pid, nullptr, nullptr) ? pid : 0;
}

QString FolderInUseText(const std::filesystem::path& dataFolder, qint64 holderPid) {
    QString where = QDir::toNativeSeparators(QString::fromStdString(dataFolder.string()));
    if (holderPid > 0) where += QStringLiteral("，进程号 %1").arg(holderPid);
    return QStringLiteral(
               "另一个华东15选5窗口正在使用此数据文件夹（%"
               "1）。同时打开两个窗口会互相覆盖设置和视图。"
               "退出：关闭本窗口；仍然打开：打开本窗口，但关闭时不保存设置和视图。")
        .arg(where);
}

}  // namespace hd::app
