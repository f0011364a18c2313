// The platform calls on Windows. Paths go to the system as UTF-16 (the wide calls), never
// through the ANSI code page.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// windows.h first: these need its types.
#include <shellapi.h>
#include <tlhelp32.h>

#include <array>
#include <cerrno>
#include <memory>
#include <mutex>

#include "store/platform.h"

namespace hd::platform {

namespace {

// The errno value for a system error code, so that SystemErrorText words it.
int ErrnoOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EBUSY;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

int Open(const std::filesystem::path& path, int flags) {
    // A folder cannot be opened as a file here; say so as Linux does.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        errno = EISDIR;
        return -1;
    }
    return ::_wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

}  // namespace

int OpenToRead(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        errno = EISDIR;
        return -1;
    }
    // Shared for deleting too: another program may put a new version of the file in its place
    // (an atomic replace) while this one reads the old, as on POSIX systems.
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(::GetLastError());
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) ::CloseHandle(handle);
    return fd;
}

int OpenToWrite(const std::filesystem::path& path) {
    return Open(path, _O_WRONLY);
}

int CreateNew(const std::filesystem::path& path) {
    return Open(path, _O_WRONLY | _O_CREAT | _O_EXCL);
}

long long ReadSome(int fd, char* buffer, std::size_t size) {
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    return ::_read(fd, buffer, chunk);
}

long long WriteSome(int fd, const char* data, std::size_t size) {
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    return ::_write(fd, data, chunk);
}

long long FileSize(int fd) {
    return ::_filelengthi64(fd);
}

std::filesystem::file_type KindOf(int fd) {
    using Kind = std::filesystem::file_type;
    // Folders never get this far: Open refuses them.
    switch (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)))) {
        case FILE_TYPE_DISK:
            return Kind::regular;
        case FILE_TYPE_CHAR:
            return Kind::character;  // NUL, CON, COM1...
        case FILE_TYPE_PIPE:
            return Kind::fifo;
        default:
            return Kind::unknown;
    }
}

int FlushToDisk(int fd) {
    return ::_commit(fd) == 0 ? 0 : errno;
}

int CloseFile(int fd) {
    return ::_close(fd) == 0 ? 0 : errno;
}

int KeepPermissions(const std::filesystem::path&, int) {
    return 0;  // a new file takes the folder's permissions here
}

void StartWriteBack(int, long long, long long) {}

int RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename() refuses an existing target here; this replaces it in one step. A target that a
    // reader without delete sharing (another program, a virus scanner) holds open refuses for
    // as long as it is open: tried again for a while before the failure counts.
    constexpr int kTries = 100;
    constexpr DWORD kPauseMs = 20;
    for (int attempt = 1;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return 0;
        }
        const DWORD code = ::GetLastError();
        const bool held = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION;
        if (!held || attempt == kTries) return ErrnoOf(code);
        ::Sleep(kPauseMs);
    }
}

int HoldForReplace(const std::filesystem::path&) {
    return -1;  // MoveFileExW would refuse to replace the file while it is held
}

void FlushFolder(const std::filesystem::path&) {}  // MOVEFILE_WRITE_THROUGH did it

bool FlushFileSystemOf(const std::filesystem::path&) {
    return false;
}

bool CanWriteFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return false;
    // Access rights are too many-sided to judge from attributes: try to make a file.
    const auto probe = folder / (L".write-test-" + std::to_wstring(ProcessId()));
    const HANDLE file =
        ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

std::tm LocalTime(std::time_t seconds) {
    std::tm local{};
    ::localtime_s(&local, &seconds);
    return local;
}

int LastSystemError() {
    return ErrnoOf(::GetLastError());
}

long long ProcessId() {
    return static_cast<long long>(::GetCurrentProcessId());
}

bool ProcessIsGone(long long pid) {
    const HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return ::GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    const bool ended = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    ::CloseHandle(process);
    return ended;
}

void KeepFreedMemoryForReuse() {}  // the Windows heap has no such setting to ask for

long long ParentProcessId() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    long long parent = 0;
    for (bool more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == ::GetCurrentProcessId()) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    ::CloseHandle(snapshot);
    return parent;
}

std::filesystem::path RunningProgram() {
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name);
        }
        name.resize(name.size() * 2);
    }
}

std::vector<std::string> CommandLineWords(int, char**) {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int i = 1; words && i < count; ++i) {
        const int size =
            ::WideCharToMultiByte(CP_UTF8, 0, words[i], -1, nullptr, 0, nullptr, nullptr);
        std::string word(static_cast<std::size_t>(size > 1 ? size : 1), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, words[i], -1, word.data(), size, nullptr, nullptr);
        word.pop_back();  // the terminating zero
        utf8.push_back(std::move(word));
    }
    ::LocalFree(words);
    return utf8;
}

// ---- GBK -------------------------------------------------------------------------------------
// The system's code page 936 also maps the user-defined areas (and a few more pairs) to
// private-use characters, which the Linux build rejects as not GBK. The tables are built from
// code page 936 without them, so both builds accept the same bytes and characters.
namespace {

// A code is lead << 8 | trail for a pair, the byte itself for a single non-ASCII byte (0x80, the
// euro sign).
struct GbkTables {
    std::array<char16_t, 0x10000> decode{};       // code -> character; 0: not GBK
    std::array<std::uint16_t, 0x10000> encode{};  // character -> code; 0: none
};

bool IsPrivateUse(wchar_t c) {
    return c >= 0xE000 && c <= 0xF8FF;
}

const GbkTables& Tables() {
    static const std::unique_ptr<GbkTables> tables = [] {
        auto made = std::make_unique<GbkTables>();
        const auto add = [&made](unsigned code, const char* bytes, int length) {
            wchar_t wide[2] = {};
            const int n = ::MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
            if (n != 1 || IsPrivateUse(wide[0]) || wide[0] < 0x80) return;
            made->decode[code] = static_cast<char16_t>(wide[0]);
            if (!made->encode[wide[0]]) made->encode[wide[0]] = static_cast<std::uint16_t>(code);
        };
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            const char single = static_cast<char>(byte);
            add(byte, &single, 1);
        }
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F) continue;
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                add(lead << 8 | trail, pair, 2);
            }
        }
        return made;
    }();
    return *tables;
}

void AppendUtf8(std::string& out, std::size_t& used, unsigned cp) {
    if (out.size() - used < 3) out.resize(out.size() * 2 + 3);
    if (cp < 0x80) {
        out[used++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
        out[used++] = static_cast<char>(0xC0 | (cp >> 6));
        out[used++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out[used++] = static_cast<char>(0xE0 | (cp >> 12));
        out[used++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[used++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The next character of UTF-8 text at `pos` (moved past it); nullopt for invalid UTF-8.
std::optional<unsigned> NextCodePoint(std::string_view s, std::size_t& pos) {
    const unsigned char first = static_cast<unsigned char>(s[pos]);
    int extra = 0;
    unsigned cp = 0;
    if (first < 0x80) {
        cp = first;
    } else if (first >= 0xC2 && first < 0xE0) {
        extra = 1;
        cp = first & 0x1F;
    } else if (first >= 0xE0 && first < 0xF0) {
        extra = 2;
        cp = first & 0x0F;
    } else if (first >= 0xF0 && first < 0xF5) {
        extra = 3;
        cp = first & 0x07;
    } else {
        return std::nullopt;
    }
    if (pos + extra >= s.size() && extra > 0) return std::nullopt;
    for (int i = 1; i <= extra; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[pos + i]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = cp << 6 | (c & 0x3F);
    }
    static constexpr unsigned kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    pos += 1 + extra;
    return cp;
}

}  // namespace

std::optional<std::string> DecodeGbk(std::string_view gbk, EscapeByte escape) {
    const GbkTables& tables = Tables();
    std::string out(gbk.size() * 3 / 2 + 16, '\0');
    std::size_t used = 0;
    for (std::size_t i = 0; i < gbk.size();) {
        const unsigned char byte = static_cast<unsigned char>(gbk[i]);
        if (byte < 0x80 || tables.decode[byte]) {
            AppendUtf8(out, used, byte < 0x80 ? byte : tables.decode[byte]);
            ++i;
            continue;
        }
        if (i + 1 < gbk.size()) {
            const unsigned code = byte << 8 | static_cast<unsigned char>(gbk[i + 1]);
            if (const char16_t c = tables.decode[code]) {
                AppendUtf8(out, used, c);
                i += 2;
                continue;
            }
        }
        if (!escape) return std::nullopt;
        escape(out, used, byte);
        ++i;
    }
    out.resize(used);
    return out;
}

std::optional<std::string> EncodeGbk(std::string_view utf8) {
    const GbkTables& tables = Tables();
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto cp = NextCodePoint(utf8, pos);
        if (!cp) return std::nullopt;
        if (*cp < 0x80) {
            out += static_cast<char>(*cp);
            continue;
        }
        const std::uint16_t code = *cp < 0x10000 ? tables.encode[*cp] : 0;
        if (!code) return std::nullopt;
        if (code > 0xFF) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return out;
}

}  // namespace hd::platform
