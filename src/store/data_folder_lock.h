// The data folder's lock. The window, hd15x5-cli and several runs of it may change one folder at
// the same time; every change of a stored file re-reads the file and writes it back while this
// lock is held, so no program writes over what another has just written. The lock is the
// system's (it goes with the process, however that ends) and is held only for the change
// itself, so a window left open never keeps the command line waiting.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "store/text_codec.h"

namespace hd {

// How long a change waits for another program's change before it gives up.
inline constexpr std::chrono::milliseconds kDataFolderLockPatience{10'000};
// Tests shorten the wait; the program never changes it.
void SetDataFolderLockPatience(std::chrono::milliseconds patience);

// "另一个程序正在修改数据文件夹…": what a change that waited in vain says.
std::string DataFolderBusyMessage(const std::filesystem::path& appDir);

// Holds the lock of the data folder of `appDir` for as long as it lives. Nested holds in one
// process (from any of its threads, one after the other) share the system's lock. Where no lock
// file can be made (a folder that cannot be written), there is no one to keep out and the hold
// counts as taken: the change itself then fails with its own message.
class DataFolderLock {
  public:
    explicit DataFolderLock(const std::filesystem::path& appDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Held() const { return held_; }
    // Why the lock was not taken (another program kept it past the wait).
    const std::string& Refusal() const { return refusal_; }

  private:
    std::filesystem::path folder_;
    bool held_ = false;
    std::string refusal_;
};

// Runs `change` (returning a WriteResult) under the folder's lock; a lock not had in time is a
// failed write that changed nothing.
template <typename Change>
WriteResult ChangeDataFolder(const std::filesystem::path& appDir, Change&& change) {
    const DataFolderLock lock(appDir);
    if (!lock.Held()) return WriteResult::Failure(lock.Refusal());
    return std::forward<Change>(change)();
}

}  // namespace hd
