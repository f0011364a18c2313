/*
 * Keeps changes to a data folder apart, first between threads through one process-wide mutex, then
 * between processes through a lock file. The constructor takes them in that order under a single
 * deadline, while a nested hold only raises the folder's depth. The destructor that brings the
 * depth to zero closes the lock file, and each successful hold gives back one level of the mutex.
 */
#include "store/data_folder_lock.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

#include "store/file_lock.h"
#include "store/file_names.h"

namespace hd {

namespace {

std::atomic<long long> g_patienceMs{kDataFolderLockPatience.count()};

// The process's side of the lock: one thread at a time holds any folder, and each folder's
// system lock is taken once however deeply holds nest.
struct ProcessHolds {
    // Recursive so that a thread already holding can nest; a hold must therefore be destroyed on
    // the thread that made it.
    std::recursive_timed_mutex mutex;
    struct Held {
        int fd = -1;  // -1: no lock file could be made
        int depth = 0;
    };
    std::map<std::filesystem::path, Held> folders;  // guarded by `mutex`
};

ProcessHolds& Holds() {
    static ProcessHolds holds;
    return holds;
}

// Relative and absolute spellings of a folder give one key, so a nested hold finds the first one's
// entry; symbolic links are not resolved.
std::filesystem::path FolderKey(const std::filesystem::path& appDir) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(appDir, error);
    return (error ? appDir : absolute).lexically_normal();
}

constexpr auto kRetryEvery = std::chrono::milliseconds(20);

}  // namespace

void SetDataFolderLockPatience(std::chrono::milliseconds patience) {
    g_patienceMs = patience.count();
}

std::string DataFolderBusyMessage(const std::filesystem::path& appDir) {
    // Rounded up to whole seconds: 1500 ms reads as 2.
    return "另一个程序正在修改数据文件夹（" + files::In(appDir, files::kDataFolder).string() +
           "），等候" + std::to_string((g_patienceMs.load() + 999) / 1000) +
           "秒仍未结束。请稍后再试，未作任何改动。";
}

DataFolderLock::DataFolderLock(const std::filesystem::path& appDir) : folder_(FolderKey(appDir)) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(g_patienceMs.load());
    ProcessHolds& holds = Holds();
    if (!holds.mutex.try_lock_until(deadline)) {
        refusal_ = DataFolderBusyMessage(appDir);
        return;
    }
    auto& held = holds.folders[folder_];
    if (held.depth > 0) {
        ++held.depth;
        held_ = true;
        return;
    }
    const std::filesystem::path dataFolder = files::In(appDir, files::kDataFolder);
    std::error_code ignored;
    std::filesystem::create_directories(dataFolder, ignored);
    held.fd = platform::OpenLockFile(files::In(appDir, files::kDataFolderLock));
    // Without a descriptor the result starts at 0, so the loop is skipped.
    for (int result = held.fd < 0 ? 0 : platform::TryLockFile(held.fd); result != 0;
         result = platform::TryLockFile(held.fd)) {
        // A system that cannot lock this file (some network shares) leaves nothing to wait for.
        if (result != EWOULDBLOCK) break;
        // Checked after a failed try, so even zero patience gets one attempt at the file.
        if (Clock::now() >= deadline) {
            platform::UnlockAndClose(held.fd);
            // The destructor skips a refused hold, so the entry and the mutex must be given up
            // here.
            holds.folders.erase(folder_);
            holds.mutex.unlock();
            refusal_ = DataFolderBusyMessage(appDir);
            return;
        }
        std::this_thread::sleep_for(kRetryEvery);
    }
    held.depth = 1;
    held_ = true;
}

DataFolderLock::~DataFolderLock() {
    if (!held_) return;
    ProcessHolds& holds = Holds();
    auto at = holds.folders.find(folder_);
    if (at != holds.folders.end() && --at->second.depth == 0) {
        if (at->second.fd >= 0) platform::UnlockAndClose(at->second.fd);
        holds.folders.erase(at);
    }
    holds.mutex.unlock();
}

}  // namespace hd
