#include "store/file_batch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "store/file_names.h"
#include "store/platform.h"

namespace hd {

namespace {

namespace fs = std::filesystem;

std::string WriteFailure(const fs::path& path, int error) {
    return "无法写入文件 " + path.string() + "：" + SystemErrorText(error);
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Temporaries are named as the single-file writer names them (".<file>.tmp<pid>-<n>"), so that
// either writer clears what a killed one left.
fs::path TempFor(const fs::path& path) {
    static std::atomic<unsigned> made{0};
    return FolderOf(path) / files::PathFromUtf8("." + path.filename().string() + ".tmp" +
                                                std::to_string(platform::ProcessId()) + "-b" +
                                                std::to_string(made.fetch_add(1)));
}

// ".<file>.tmp<pid>-<n>" of a process that no longer runs.
bool IsKilledWritersTemp(const std::string& name) {
    if (!name.starts_with('.')) return false;
    const std::size_t tmp = name.rfind(".tmp");
    if (tmp == std::string::npos || tmp == 0) return false;
    const std::string_view suffix = std::string_view(name).substr(tmp + 4);
    const std::size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 9) return false;
    long pid = 0;
    for (char c : suffix.substr(0, dash)) {
        if (c < '0' || c > '9') return false;
        pid = pid * 10 + (c - '0');
    }
    if (pid == platform::ProcessId()) return false;
    return platform::ProcessIsGone(pid);
}

int FlushFile(const fs::path& path) {
    const int fd = platform::OpenToWrite(path);
    if (fd < 0) return errno;
    int error = platform::FlushToDisk(fd);
    if (const int closing = platform::CloseFile(fd); closing && !error) error = closing;
    return error;
}

// Closes the held files of a commit several at a time. Where the disk is trimmed as space is
// given back, closing a replaced file waits for the disk, and the disk takes many trims at once:
// one by one, two thousand replaced slips took seconds.
void ReleaseReplaced(const std::vector<int>& held) {
    constexpr std::size_t kReleasers = 8;
    std::atomic<std::size_t> next{0};
    const auto release = [&held, &next] {
        for (std::size_t i; (i = next.fetch_add(1)) < held.size();) platform::CloseFile(held[i]);
    };
    std::vector<std::thread> releasers;
    try {
        while (releasers.size() + 1 < std::min(kReleasers, held.size()))
            releasers.emplace_back(release);
    } catch (const std::system_error&) {
        // No further thread to be had: the ones there and this one close the rest.
    }
    release();
    for (std::thread& releaser : releasers) releaser.join();
}

}  // namespace

FileBatch::~FileBatch() {
    std::error_code ignored;
    for (const Waiting& file : pending_) fs::remove(file.temp, ignored);
}

void FileBatch::ClearLeftovers(const fs::path& folder) {
    if (std::find(cleared_.begin(), cleared_.end(), folder) != cleared_.end()) return;
    cleared_.push_back(folder);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (IsKilledWritersTemp(it->path().filename().string())) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

WriteResult FileBatch::Add(const fs::path& path, std::string_view bytes) {
    ClearLeftovers(FolderOf(path));
    const fs::path temp = TempFor(path);
    const int fd = platform::CreateNew(temp);
    if (fd < 0) return WriteResult::Failure(WriteFailure(path, errno));
    // The new file keeps the permissions of the one it replaces.
    int error = platform::KeepPermissions(path, fd);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (!error && left > 0) {
        const long long n = platform::WriteSome(fd, data, left);
        if (n < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (const int closing = platform::CloseFile(fd); closing && !error) error = closing;
    if (error) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return WriteResult::Failure(WriteFailure(path, error));
    }
    pending_.push_back({path, temp});
    return {};
}

WriteResult FileBatch::AddText(const fs::path& path, std::string_view utf8) {
    const auto gbk = Utf8ToGbk(utf8);
    if (!gbk)
        return WriteResult::Failure("文本含有无法保存的字符，文件 " + path.string() + " 未改动");
    return Add(path, *gbk);
}

std::vector<FileBatch::Committed> FileBatch::Commit() {
    std::vector<Waiting> files;
    files.swap(pending_);
    std::vector<Committed> outcome;
    outcome.reserve(files.size());
    for (const Waiting& file : files) outcome.push_back({file.path, {}});

    std::vector<fs::path> folders;
    for (const Waiting& file : files) {
        const fs::path folder = FolderOf(file.path);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    // One flush of each folder's file system; should one fail, every file is flushed on its own
    // so that only the files that did not reach the disk are reported.
    bool flushed = true;
    for (const fs::path& folder : folders) flushed = flushed && platform::FlushFileSystemOf(folder);
    // The files replaced are held until every rename is done, so that giving their space back
    // neither holds the folder during a rename nor goes one file at a time.
    std::vector<int> held;
    for (std::size_t i = 0; i < files.size(); ++i) {
        int error = flushed ? 0 : FlushFile(files[i].temp);
        if (!error) {
            const int old = platform::HoldForReplace(files[i].path);
            error = platform::RenameOver(files[i].temp, files[i].path);
            if (old >= 0) held.push_back(old);
        }
        if (error) {
            std::error_code ignored;
            fs::remove(files[i].temp, ignored);
            outcome[i].result = WriteResult::Failure(WriteFailure(files[i].path, error));
        }
    }
    // The renames survive a power cut once the folders are on disk too.
    for (const fs::path& folder : folders) platform::FlushFolder(folder);
    ReleaseReplaced(held);
    return outcome;
}

}  // namespace hd
