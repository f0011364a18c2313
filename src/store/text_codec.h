// Text files: GBK with CR LF on disk, UTF-8 in memory. Every writer replaces its file
// atomically, so a crash or a full disk never leaves half a file behind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

// The outcome of a write: ok, or a message saying what went wrong.
struct WriteResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static WriteResult Failure(std::string message) { return {false, std::move(message)}; }
};

// Conversions between the on-disk code page and UTF-8. nullopt when the input holds a byte
// sequence (or, towards GBK, a character) that the other side cannot represent.
std::optional<std::string> GbkToUtf8(std::string_view gbk);
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// True when every character of a UTF-8 text can be stored in the file encoding.
bool IsStorableText(std::string_view utf8);

// What a read found. A file that exists but cannot be read (permissions, a folder, a FIFO or a
// device in its place, a link that leads nowhere, a size no such file has, an I/O error) is not
// the same as a missing one: it must never be rewritten from nothing.
enum class FileState { Missing, Read, Unreadable };

struct FileRead {
    FileState state = FileState::Missing;
    std::string text;   // the content when read ("" otherwise)
    std::string error;  // why, when unreadable
    bool unreadable() const { return state == FileState::Unreadable; }
};

// The most a whole-file read takes. The store, the settings, slips and the draw files a user
// imports are far smaller (a million draws take 10 MB, a slip of every combination 50 KB); a
// larger file is none of them and is refused, never cut short.
inline constexpr long long kFileReadLimit = 32LL << 20;
// Files of saved statistics rows (the view state, the summary of a run, rows to verify) grow
// with the history: 420,420 rows of a banker/drag form pass a hundred megabytes.
inline constexpr long long kRowsFileReadLimit = 512LL << 20;

// A file opened for reading: the one way every reader opens one. Only a regular file of at most
// `limit` bytes is opened; a FIFO or a device neither blocks the opening nor is read from. When
// it was not opened (fd < 0), `state` says Missing or Unreadable and `error` why: a name that is
// there but leads nowhere (a link to nothing) holds its place and is unreadable, not missing.
// Closes the file when it goes.
struct OpenedFile {
    int fd = -1;
    long long size = 0;
    FileState state = FileState::Missing;
    std::string error;

    OpenedFile() = default;
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&&) = delete;
    ~OpenedFile();
    explicit operator bool() const { return fd >= 0; }
    // Done with it before the end of its scope: Windows renames nothing over a file held open.
    void Close();
};
OpenedFile OpenFileToRead(const std::filesystem::path& path, long long limit);

// Whole-file byte access.
FileRead ReadFileChecked(const std::filesystem::path& path, long long limit = kFileReadLimit);
// nullopt when the file is missing or unreadable.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Why a file is not read: "不是普通文件，而是命名管道", "是一个文件夹（…）", …
std::string NotRegularFileText(std::filesystem::file_type kind);
std::string TooLargeFileText(long long limit);  // "文件太大，超过了 32 MB 的上限"
// Why a writer must not put a new file in the place of what is at `path`: anything but a
// regular file (a link, a FIFO, a device, a folder) is left as it is. nullopt: a regular file or
// a free name, which may be written.
std::optional<std::string> NotReplaceableReason(const std::filesystem::path& path);
// Writes to a temporary file in the same folder, flushes it to disk, then renames it over
// `path`. On failure the old file is untouched and the temporary file removed. The new file
// keeps the mode of the one it replaces; temporary files that killed writers of the same file
// left behind are removed first.
WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// The same for bytes made while they are written, in one pass and without the whole file in
// memory: `produce` hands them to the sink piece by piece (the sink says false once the disk
// refused) and returns "" when done, or why it stopped, which fails the write with that message.
// An exception out of `produce` leaves nothing behind either.
using ByteSink = std::function<bool(std::string_view bytes)>;
WriteResult WriteFileAtomicStreamed(const std::filesystem::path& path,
                                    const std::function<std::string(const ByteSink&)>& produce);

// A GBK text file as UTF-8, saying whether it was read, missing or unreadable. Bytes that are
// not valid GBK are kept as private-use characters that WriteTextFile turns back into the same
// bytes, so a damaged byte neither drops the file nor blocks later saves.
FileRead ReadTextFileChecked(const std::filesystem::path& path, long long limit = kFileReadLimit);
// The same for readers that only look: "" when missing or unreadable.
std::string ReadTextFile(const std::filesystem::path& path, long long limit = kFileReadLimit);
// The text of bytes read from a file, as ReadTextFileChecked gives it.
std::string TextOfFileBytes(std::string bytes);
// Writes UTF-8 text as GBK, atomically. Fails (and writes nothing) when a character has no GBK
// form. Line ends are the caller's: pass "\r\n".
WriteResult WriteTextFile(const std::filesystem::path& path, std::string_view utf8);

// Why a file operation failed, for the user: our own words for the common causes, with the
// system's wording in parentheses ("是一个文件夹（Is a directory）").
std::string SystemErrorText(int error);

// The message that refuses to rewrite a file that exists but could not be read.
std::string UnreadableFileMessage(const std::filesystem::path& path, std::string_view reason);

// Read-modify-write of a text file: `change` gets the current text ("" for a missing file) and
// returns the new one. A file that exists but cannot be read is left untouched and the result
// says why.
template <typename Change>
WriteResult RewriteTextFile(const std::filesystem::path& path, Change&& change) {
    const FileRead current = ReadTextFileChecked(path);
    if (current.unreadable()) {
        return WriteResult::Failure(UnreadableFileMessage(path, current.error));
    }
    return WriteTextFile(path, change(current.text));
}

// Character-wise helpers on UTF-8 text: positions and lengths count characters, not bytes.
std::size_t CharCount(std::string_view utf8);
// Characters [start, start + count) (0-based); clipped at the end of the text.
std::string CharSubstr(std::string_view utf8, std::size_t start,
                       std::size_t count = std::string_view::npos);
std::string CharLeft(std::string_view utf8, std::size_t count);
std::string CharRight(std::string_view utf8, std::size_t count);

}  // namespace hd
