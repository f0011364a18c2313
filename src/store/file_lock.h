// An operating-system lock on a whole file, for the data folder's lock. The system lets go of
// it when the process ends in any way, so a crash never leaves a folder locked.
#pragma once

#include <filesystem>

namespace hd::platform {

// Opens (making it when missing) a file to lock; -1 and errno on failure. The descriptor is not
// passed on to programs this one starts.
int OpenLockFile(const std::filesystem::path& path);
// Takes the exclusive lock without waiting: 0 when taken, EWOULDBLOCK when another process has
// it, else the errno value.
int TryLockFile(int fd);
// Lets go of the lock and closes the descriptor.
void UnlockAndClose(int fd);

}  // namespace hd::platform
