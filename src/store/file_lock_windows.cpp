// The file lock on Windows: LockFileEx on the file's handle, released with the handle.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "store/file_lock.h"

namespace hd::platform {

namespace {

// LockFileEx takes a Win32 handle; the C runtime's descriptor keeps owning it.
HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

}  // namespace

int OpenLockFile(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}

int TryLockFile(int fd) {
    // The zeroed offset and length 1 lock just the first byte, which works on an empty file too;
    // UnlockAndClose must name the same range.
    OVERLAPPED whole{};
    if (::LockFileEx(HandleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &whole)) {
        return 0;
    }
    const DWORD code = ::GetLastError();
    // Only EWOULDBLOCK makes DataFolderLock try again; other codes end its wait at once.
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return EWOULDBLOCK;
    return code == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

void UnlockAndClose(int fd) {
    OVERLAPPED whole{};
    ::UnlockFileEx(HandleOf(fd), 0, 1, 0, &whole);
    ::_close(fd);
}

}  // namespace hd::platform
