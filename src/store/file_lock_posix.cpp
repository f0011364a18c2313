// The file lock on POSIX systems: flock, which belongs to the open file and goes with it.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "store/file_lock.h"

namespace hd::platform {

int OpenLockFile(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

int TryLockFile(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        return errno == EAGAIN ? EWOULDBLOCK : errno;
    }
}

void UnlockAndClose(int fd) {
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

}  // namespace hd::platform
