#include "store/text_codec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "store/file_names.h"
#include "store/platform.h"

namespace hd {
namespace {

// A byte that is not valid GBK is kept as the private-use character U+F700 + byte, which no GBK
// text decodes to, so a file with a stray byte reads and writes back unchanged.
constexpr unsigned kEscapeBase = 0xF700;

void AppendEscapedByte(std::string& out, std::size_t& used, unsigned char byte) {
    const unsigned cp = kEscapeBase + byte;  // U+F780..U+F7FF: three UTF-8 bytes
    if (out.size() - used < 3) out.resize(out.size() * 2 + 3);
    out[used++] = static_cast<char>(0xE0 | (cp >> 12));
    out[used++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[used++] = static_cast<char>(0x80 | (cp & 0x3F));
}

// The byte an escaped character stands for, when `s` starts with one.
std::optional<unsigned char> EscapedByteAt(std::string_view s) {
    if (s.size() < 3 || static_cast<unsigned char>(s[0]) != 0xEF) return std::nullopt;
    const unsigned cp = ((static_cast<unsigned char>(s[0]) & 0x0F) << 12) |
                        ((static_cast<unsigned char>(s[1]) & 0x3F) << 6) |
                        (static_cast<unsigned char>(s[2]) & 0x3F);
    if (cp < kEscapeBase + 0x80 || cp > kEscapeBase + 0xFF) return std::nullopt;
    return static_cast<unsigned char>(cp - kEscapeBase);
}

// Plain ASCII is the same in both encodings.
bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Byte offset of character `index` (clipped to the end of the text).
std::size_t ByteOffsetOfChar(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < index && pos < s.size(); ++n) {
        ++pos;
        while (pos < s.size() && IsContinuation(static_cast<unsigned char>(s[pos]))) ++pos;
    }
    return pos;
}

}  // namespace

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    return platform::DecodeGbk(gbk, nullptr);
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    // Escaped bytes go back out as themselves; the text between them is converted. Escapes
    // start with the byte 0xEF, so only those places are looked at.
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = utf8.find('\xEF'); i != std::string_view::npos && i + 3 <= utf8.size();
         i = utf8.find('\xEF', i + 1)) {
        const auto byte = EscapedByteAt(utf8.substr(i));
        if (!byte) continue;
        auto piece = platform::EncodeGbk(utf8.substr(start, i - start));
        if (!piece) return std::nullopt;
        out += *piece;
        out += static_cast<char>(*byte);
        i += 2;
        start = i + 1;
    }
    auto rest = platform::EncodeGbk(utf8.substr(start));
    if (!rest) return std::nullopt;
    return out + *rest;
}

bool IsStorableText(std::string_view utf8) {
    return Utf8ToGbk(utf8).has_value();
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)),
      size(other.size),
      state(other.state),
      error(std::move(other.error)) {}

OpenedFile::~OpenedFile() {
    Close();
}

void OpenedFile::Close() {
    if (fd >= 0) platform::CloseFile(std::exchange(fd, -1));
}

namespace {

// A name that is there although what it leads to is not: a link to nothing.
bool NameIsTaken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::string SizeText(long long bytes) {
    if (bytes >= (1LL << 20)) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " 字节";
}

}  // namespace

OpenedFile OpenFileToRead(const std::filesystem::path& path, long long limit) {
    OpenedFile file;
    file.fd = platform::OpenToRead(path);
    if (file.fd < 0) {
        const int error = errno;
        // Missing, a missing folder on the way included; a link to nothing is no free name.
        if (error == ENOENT && !NameIsTaken(path)) return file;
        file.state = FileState::Unreadable;
        file.error = error == ENOENT ? "是指向不存在的文件的链接" : SystemErrorText(error);
        return file;
    }
    const auto kind = platform::KindOf(file.fd);
    const long long size = platform::FileSize(file.fd);
    std::string refusal;
    if (kind != std::filesystem::file_type::regular) {
        refusal = NotRegularFileText(kind);
    } else if (size > limit) {
        refusal = TooLargeFileText(limit);
    }
    if (!refusal.empty()) {
        platform::CloseFile(std::exchange(file.fd, -1));
        file.state = FileState::Unreadable;
        file.error = std::move(refusal);
        return file;
    }
    file.size = std::max(size, 0LL);
    file.state = FileState::Read;
    return file;
}

FileRead ReadFileChecked(const std::filesystem::path& path, long long limit) {
    FileRead result;
    const OpenedFile file = OpenFileToRead(path, limit);
    if (!file) {
        result.state = file.state;
        result.error = file.error;
        return result;
    }
    result.text.reserve(static_cast<std::size_t>(file.size));
    char buffer[65536];
    while (true) {
        const long long n = platform::ReadSome(file.fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        // A file that grows while it is read is held to the same limit.
        const bool tooLarge = n > 0 && static_cast<long long>(result.text.size()) + n > limit;
        if (n < 0 || tooLarge) {
            result.state = FileState::Unreadable;
            result.error = tooLarge ? TooLargeFileText(limit) : SystemErrorText(errno);
            result.text.clear();
            return result;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    result.state = FileState::Read;
    return result;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    FileRead read = ReadFileChecked(path);
    if (read.state != FileState::Read) return std::nullopt;
    return std::move(read.text);
}

std::string NotRegularFileText(std::filesystem::file_type kind) {
    using Kind = std::filesystem::file_type;
    switch (kind) {
        case Kind::directory:
            return SystemErrorText(EISDIR);
        case Kind::symlink:
            return "不是普通文件，而是符号链接";
        case Kind::fifo:
            return "不是普通文件，而是命名管道";
        case Kind::character:
        case Kind::block:
            return "不是普通文件，而是设备";
        case Kind::socket:
            return "不是普通文件，而是套接字";
        default:
            return "不是普通文件";
    }
}

std::string TooLargeFileText(long long limit) {
    const std::string size = SizeText(limit);
    return "文件太大，超过了 " + size + (size.ends_with("MB") ? " " : "") + "的上限";
}

std::optional<std::string> NotReplaceableReason(const std::filesystem::path& path) {
    std::error_code error;
    const auto kind = std::filesystem::symlink_status(path, error).type();
    // A name that cannot be looked at is left to the writer, which then says why.
    if (error || kind == std::filesystem::file_type::not_found ||
        kind == std::filesystem::file_type::regular) {
        return std::nullopt;
    }
    return NotRegularFileText(kind);
}

namespace {

// Temporary files are named ".<file>.tmp<pid>-<n>", so a later write can tell the leftovers
// of a killed writer from the file another live writer is filling right now.
std::string TempPrefix(const std::filesystem::path& path) {
    std::string prefix = ".";
    prefix += path.filename().string();
    prefix += ".tmp";
    return prefix;
}

bool WriterIsGone(std::string_view suffix) {
    const std::size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || dash == 0) return true;  // an older naming
    long long pid = 0;
    for (char c : suffix.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > 1'000'000'000) return true;
        pid = pid * 10 + (c - '0');
    }
    if (pid == platform::ProcessId()) return false;  // our own writes remove their temporaries
    return platform::ProcessIsGone(pid);
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && WriterIsGone(std::string_view(name).substr(prefix.size())))
            fs::remove(it->path(), error);
    }
}

std::string WriteFailure(const std::filesystem::path& path, int error) {
    return "无法写入文件 " + path.string() + "：" + SystemErrorText(error);
}

}  // namespace

WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    return WriteFileAtomicStreamed(path, [bytes](const ByteSink& sink) {
        sink(bytes);
        return std::string();
    });
}

WriteResult WriteFileAtomicStreamed(const std::filesystem::path& path,
                                    const std::function<std::string(const ByteSink&)>& produce) {
    namespace fs = std::filesystem;
    static std::atomic<unsigned> writes{0};
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = TempPrefix(path);
    RemoveStaleTemporaries(folder, prefix);
    const fs::path temp =
        folder / files::PathFromUtf8(prefix + std::to_string(platform::ProcessId()) + "-" +
                                     std::to_string(writes.fetch_add(1)));

    // The replacement keeps the old file's permissions (a private settings file stays private).
    const int fd = platform::CreateNew(temp);
    if (fd < 0) return WriteResult::Failure(WriteFailure(path, errno));
    int error = platform::KeepPermissions(path, fd);
    long long written = 0;
    long long flushed = 0;
    const ByteSink sink = [fd, &error, &written, &flushed](std::string_view bytes) {
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (!error && left > 0) {
            const long long n = platform::WriteSome(fd, data, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = errno;
                break;
            }
            data += n;
            left -= static_cast<std::size_t>(n);
            written += n;
        }
        // A large file starts on its way to the disk while the rest is still being made, so the
        // final flush has little left to wait for.
        constexpr long long kFlushStep = 8 << 20;
        if (!error && written - flushed >= kFlushStep) {
            platform::StartWriteBack(fd, flushed, written - flushed);
            flushed = written;
        }
        return error == 0;
    };
    std::string stopped;
    try {
        stopped = produce(sink);
    } catch (...) {
        platform::CloseFile(fd);
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
    if (!error && stopped.empty()) error = platform::FlushToDisk(fd);
    if (const int closing = platform::CloseFile(fd); closing && !error) error = closing;
    if (!error && stopped.empty()) error = platform::RenameOver(temp, path);
    if (error || !stopped.empty()) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return WriteResult::Failure(error ? WriteFailure(path, error) : stopped);
    }
    // The rename itself survives a power cut only once the folder is on disk too.
    platform::FlushFolder(folder);
    return {};
}

std::string TextOfFileBytes(std::string bytes) {
    if (IsAscii(bytes)) return bytes;
    return platform::DecodeGbk(bytes, AppendEscapedByte).value_or(std::string());
}

FileRead ReadTextFileChecked(const std::filesystem::path& path, long long limit) {
    FileRead read = ReadFileChecked(path, limit);
    if (read.state == FileState::Read) read.text = TextOfFileBytes(std::move(read.text));
    return read;
}

std::string ReadTextFile(const std::filesystem::path& path, long long limit) {
    return std::move(ReadTextFileChecked(path, limit).text);
}

std::string SystemErrorText(int error) {
    struct Cause {
        int error;
        const char* text;
    };
    static constexpr Cause kCauses[] = {
        {EACCES, "没有权限"},
        {EPERM, "没有权限"},
        {ENOENT, "找不到该文件或文件夹"},
        {EISDIR, "是一个文件夹"},
        {ENOTDIR, "路径中有一项不是文件夹"},
        {ENOSPC, "磁盘已满"},
#ifdef EDQUOT  // not known to every system
        {EDQUOT, "超出磁盘配额"},
#endif
        {EROFS, "磁盘只读"},
        {ELOOP, "符号链接层数过多"},
        {EIO, "磁盘读写出错"},
        {ENAMETOOLONG, "文件名太长"},
        {EMFILE, "打开的文件太多"},
        {ENFILE, "打开的文件太多"},
        {EBUSY, "文件正被占用"},
        {ETXTBSY, "文件正被占用"},
        {EEXIST, "文件已存在"},
        {EXDEV, "不能跨磁盘改名"},
        {EFBIG, "文件太大"},
        {ENOMEM, "内存不足"},
    };
    std::string text = "系统错误 " + std::to_string(error);
    for (const Cause& cause : kCauses) {
        if (cause.error == error) {
            text = cause.text;
            break;
        }
    }
    return text + "（" + std::strerror(error) + "）";
}

std::string UnreadableFileMessage(const std::filesystem::path& path, std::string_view reason) {
    return "文件 " + path.string() + " 存在但无法读取（" + std::string(reason) +
           "），为免丢失其中的内容，未作任何改动。";
}

WriteResult WriteTextFile(const std::filesystem::path& path, std::string_view utf8) {
    auto gbk = Utf8ToGbk(utf8);
    if (!gbk) {
        return WriteResult::Failure("文本含有无法保存的字符，文件 " + path.string() + " 未改动");
    }
    return WriteFileAtomic(path, *gbk);
}

std::size_t CharCount(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += !IsContinuation(c);
    return n;
}

std::string CharSubstr(std::string_view utf8, std::size_t start, std::size_t count) {
    const std::size_t from = ByteOffsetOfChar(utf8, start);
    if (count == std::string_view::npos) return std::string(utf8.substr(from));
    const std::size_t to = from + ByteOffsetOfChar(utf8.substr(from), count);
    return std::string(utf8.substr(from, to - from));
}

std::string CharLeft(std::string_view utf8, std::size_t count) {
    return CharSubstr(utf8, 0, count);
}

std::string CharRight(std::string_view utf8, std::size_t count) {
    const std::size_t total = CharCount(utf8);
    return total <= count ? std::string(utf8) : CharSubstr(utf8, total - count);
}

}  // namespace hd
