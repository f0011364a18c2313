// The platform calls on Linux and other POSIX systems.

#include <fcntl.h>
#include <iconv.h>
#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/platform.h"

namespace hd::platform {

int OpenToRead(const std::filesystem::path& path) {
    // O_NONBLOCK is what keeps a FIFO from blocking the open; a regular file reads as always.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// The file is opened first and its kind asked of the descriptor, so the answer is about the very
// file being held, whatever happens to the name in between. Going through OpenToRead matters too:
// its O_NONBLOCK lets a FIFO open at once and be refused here.
int HoldForReplace(const std::filesystem::path& path) {
    const int fd = OpenToRead(path);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int OpenToWrite(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
}

int CreateNew(const std::filesystem::path& path) {
    // O_EXCL together with O_CREAT makes the check and the creation one step, so two processes
    // cannot both get the same name. The umask still takes bits away from 0666: with 022 the file
    // gets 0644.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

long long ReadSome(int fd, char* buffer, std::size_t size) {
    // May return fewer bytes than asked for, and 0 at the end of the file, so a caller that needs
    // a full buffer has to loop.
    return ::read(fd, buffer, size);
}

long long WriteSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

long long FileSize(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

std::filesystem::file_type KindOf(int fd) {
    using Kind = std::filesystem::file_type;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Kind::unknown;
    if (S_ISREG(info.st_mode)) return Kind::regular;
    if (S_ISDIR(info.st_mode)) return Kind::directory;
    if (S_ISFIFO(info.st_mode)) return Kind::fifo;
    if (S_ISCHR(info.st_mode)) return Kind::character;
    if (S_ISBLK(info.st_mode)) return Kind::block;
    if (S_ISSOCK(info.st_mode)) return Kind::socket;
    return Kind::unknown;
}

int FlushToDisk(int fd) {
    // errno is read only after a failure, because a call that succeeds does not reset it and an
    // old value may still be there.
    return ::fsync(fd) == 0 ? 0 : errno;
}

int CloseFile(int fd) {
    return ::close(fd) == 0 ? 0 : errno;
}

int KeepPermissions(const std::filesystem::path& old, int fd) {
    struct stat info {};
    if (::stat(old.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
    // 0100644 becomes 0644. Unlike the mode given to CreateNew, fchmod is not narrowed by the
    // umask.
    return ::fchmod(fd, info.st_mode & 07777) == 0 ? 0 : errno;
}

void StartWriteBack([[maybe_unused]] int fd, [[maybe_unused]] long long from,
                    [[maybe_unused]] long long length) {
#ifdef __linux__
    ::sync_file_range(fd, from, length, SYNC_FILE_RANGE_WRITE);
#endif
}

int RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A rename changes the folder, not the file, so flushing the file alone would not make its new
// name last. Failures are not reported.
void FlushFolder(const std::filesystem::path& folder) {
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool FlushFileSystemOf(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The descriptor only tells syncfs which file system is meant; nothing is read through it.
    const bool flushed = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0) ::close(fd);
    return flushed;
}

bool CanWriteFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return local;
}

int LastSystemError() {
    return errno;
}

long long ProcessId() {
    return ::getpid();
}

bool ProcessIsGone(long long pid) {
    // Signal 0 delivers nothing and only checks that the process could be signalled. For a process
    // of another user kill fails with EPERM, not ESRCH, so the answer is false.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

long long ParentProcessId() {
    return ::getppid();
}

std::filesystem::path RunningProgram() {
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

void KeepFreedMemoryForReuse() {
#ifdef __GLIBC__
    // Blocks up to 64 MB come from the heap (not a mapping of their own, unmapped when freed),
    // and up to 128 MB free at the heap's top stay with the process.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
}

std::vector<std::string> CommandLineWords(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);  // the terminal's UTF-8 as it is
}

namespace {

// One conversion with iconv. With `escape` an undecodable input byte is escaped (only used
// towards UTF-8); otherwise any failure gives nullopt.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in,
                                   EscapeByte escape) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    // A first guess that usually avoids growing: 100 bytes of GBK pairs are 50 characters, at most
    // 150 bytes of UTF-8, and 216 are reserved. Long escapes can still need more.
    out.resize(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t outUsed = 0;
    bool failed = false;
    while (inLeft > 0) {
        // Worked out afresh on each turn, since a resize here or inside `escape` may have moved
        // the buffer.
        char* outPtr = out.data() + outUsed;
        size_t outLeft = out.size() - outUsed;
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Taken over before the result is looked at: iconv keeps what it converted before it
        // stopped, and has moved inPtr and inLeft past that input.
        outUsed = out.size() - outLeft;
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (escape && (errno == EILSEQ || errno == EINVAL)) {
            escape(out, outUsed, static_cast<unsigned char>(*inPtr));
            ++inPtr;
            --inLeft;
        } else {
            failed = true;
            break;
        }
    }
    iconv_close(cd);
    if (failed) return std::nullopt;
    out.resize(outUsed);
    return out;
}

}  // namespace

std::optional<std::string> DecodeGbk(std::string_view gbk, EscapeByte escape) {
    return Convert("UTF-8", "GBK", gbk, escape);
}

std::optional<std::string> EncodeGbk(std::string_view utf8) {
    return Convert("GBK", "UTF-8", utf8, nullptr);
}

}  // namespace hd::platform
