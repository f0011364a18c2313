// The data folder belongs to one window: two windows on it would overwrite each other's
// settings and view state at shutdown.
#include "app/folder_lock.h"
#include "app/main_window.h"
#include "app/prompts.h"
#include "store/file_names.h"

namespace hd::app {

bool MainWindow::ClaimDataFolder() {
    if (folderLock_ || !keepsSettings_) return true;  // claimed already
    auto lock = std::make_unique<FolderLock>(env_.appDir);
    switch (lock->TryHold()) {
        case FolderLock::State::Held:
            folderLock_ = std::move(lock);
            return true;
        case FolderLock::State::Unavailable:
            return true;  // a folder nobody can write to; the shutdown reports what it could not
                          // keep
        case FolderLock::State::InUse:
            break;
    }
    const QString text =
        FolderInUseText(files::In(env_.appDir, files::kDataFolder), lock->HolderPid());
    // Leaving is the default: Enter or Esc never opens a second window by accident.
    if (!env_.prompts->ChooseRisky(this, text, QStringLiteral("退出"),
                                   QStringLiteral("仍然打开"))) {
        return false;
    }
    keepsSettings_ = false;
    return true;
}

}  // namespace hd::app
