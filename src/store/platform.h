// The few operating-system calls the core needs, in one place: whole-file access by descriptor,
// the atomic replace, flushing to disk, processes, the program's own file, and the GBK code page.
// platform_posix.cpp serves Linux, platform_windows.cpp Windows, and platform_command_line.cpp,
// plain text work, both; the rest of the core stays free of system headers.
//
// Calls that can fail return -1 (or false) and leave the reason in errno, or return the errno
// value itself where said, so that SystemErrorText words every failure the same way.
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd::platform {

// ---- files -----------------------------------------------------------------------------------
// Descriptors are not passed on to programs this one starts.
// Never waits: a FIFO no one writes to, or a device, opens at once (to be refused by its kind,
// see KindOf) instead of holding the program up.
int OpenToRead(const std::filesystem::path& path);
int OpenToWrite(const std::filesystem::path& path);  // an existing file, not truncated
// A new file for writing; fails (EEXIST) when the name is taken.
int CreateNew(const std::filesystem::path& path);
long long ReadSome(int fd, char* buffer, std::size_t size);
long long WriteSome(int fd, const char* data, std::size_t size);
long long FileSize(int fd);  // -1 when unknown
// What an open file is: a regular file, a folder, a FIFO, a device...; unknown when the system
// does not say.
std::filesystem::file_type KindOf(int fd);
// 0, else the errno value.
int FlushToDisk(int fd);
int CloseFile(int fd);
// Gives the new file `fd` the permissions of the regular file at `old` (nothing to do where the
// system keeps none of its own); 0 when done or when `old` is no regular file, else the errno.
int KeepPermissions(const std::filesystem::path& old, int fd);
// Starts writing [from, from + length) to the disk without waiting; only a hint.
void StartWriteBack(int fd, long long from, long long length);
// Puts `from` in the place of `to`, replacing a file that is there, in one step; 0 or the errno.
int RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);
// A descriptor that keeps the regular file at `path` in being after a RenameOver replaces it:
// its space is then given back when the descriptor is closed, not inside the rename. -1 when
// there is no such file, or where the system refuses to replace a file held open (Windows).
int HoldForReplace(const std::filesystem::path& path);
// Makes the names in `folder` (a rename just done) survive a power cut, where the system needs it.
void FlushFolder(const std::filesystem::path& folder);
// Flushes everything written on the file system of `folder`; false when that cannot be done in
// one call (the caller then flushes file by file).
bool FlushFileSystemOf(const std::filesystem::path& folder);
// True when the folder exists and this process may make files in it.
bool CanWriteFolder(const std::filesystem::path& folder);

// The calendar time of `seconds` in the user's time zone.
std::tm LocalTime(std::time_t seconds);

// The errno value for the last failed system call of this thread.
int LastSystemError();

// ---- processes -------------------------------------------------------------------------------
long long ProcessId();
// True only when no process `pid` runs (an existing one of another user still counts as running).
bool ProcessIsGone(long long pid);
// The parent of this process; 0 when the system does not say.
long long ParentProcessId();
// The running program file; empty when the system does not say.
std::filesystem::path RunningProgram();
// Asks the memory allocator to keep what is freed for the next allocations instead of giving
// it back to the system at once: a statistics run takes and frees tens of megabytes in large
// blocks, and every page given back costs a page fault when it is taken again. Call first
// thing in main.
void KeepFreedMemoryForReuse();
// The words after the program's name on its command line, in UTF-8 (Windows hands `argv` over
// in the ANSI code page, where a Chinese name loses its characters).
std::vector<std::string> CommandLineWords(int argc, char** argv);
// The command line Windows hands a started program as one text, joined so that its C runtime
// splits it back into exactly `words`: each word in double quotes; a quote inside becomes \",
// and backslashes are doubled only where they stand before a quote (the inner ones or the
// closing one). UTF-8 in and out.
std::string QuotedCommandLine(const std::vector<std::string>& words);

// ---- the GBK code page -----------------------------------------------------------------------
// Both systems accept exactly the same byte pairs and characters, so files read and write
// identically everywhere.
//
// Appends the stand-in for a byte that starts no GBK character at out[used] (growing `out` as
// needed) and moves `used` past it.
using EscapeByte = void (*)(std::string& out, std::size_t& used, unsigned char byte);
// GBK to UTF-8. A byte that starts no valid character gives nullopt, or with `escape` is passed
// to it and skipped.
std::optional<std::string> DecodeGbk(std::string_view gbk, EscapeByte escape);
// UTF-8 to GBK; nullopt for invalid UTF-8 or a character that has no GBK form.
std::optional<std::string> EncodeGbk(std::string_view utf8);

}  // namespace hd::platform
