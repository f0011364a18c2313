/*
 * Parses the command line into a Request and carries it out in a fixed order: wait for the old
 * process, check the new file, make it executable, back up the old program, rename the new one
 * over it, start it. The steps before the rename leave the program file's contents untouched, so a
 * failure up to there returns 1; after it the swap stands and a failed start returns 2.
 */
#include "updater/updater.h"

#include <charconv>
#include <chrono>
#include <thread>

#include "net/program_start.h"
#include "net/upgrade.h"
#include "store/platform.h"
#include "store/text_codec.h"

namespace hd::updater {

namespace fs = std::filesystem;

namespace {

// Run's timeout message says two minutes in words, so the two have to change together.
constexpr auto kLongestWait = std::chrono::minutes(2);

// A process has ended once it is gone, or once we, its child, were handed to another parent
// (a parent that ended but was not yet reaped still answers kill()).
bool Ended(long pid, long long parentAtStart) {
    if (pid == parentAtStart && platform::ParentProcessId() != parentAtStart) return true;
    return platform::ProcessIsGone(pid);
}

bool WaitUntilEnded(long pid) {
    // Taken before the first check, since Ended recognises a handed-over child by the change from
    // this value.
    const long long parent = platform::ParentProcessId();
    const auto until = std::chrono::steady_clock::now() + kLongestWait;
    while (!Ended(pid, parent)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string Why(const std::error_code& error) {
    return SystemErrorText(error.value());
}

}  // namespace

fs::path BackupOf(const fs::path& program) {
    fs::path backup = program;
    backup += ".old";
    return backup;
}

std::optional<Request> ParseArguments(const std::vector<std::string>& words, std::ostream& err) {
    Request request;
    std::size_t i = 0;
    if (i < words.size() && words[i] == "--wait") {
        long pid = 0;
        // A missing word becomes an empty text, which the check below refuses.
        const std::string& text = i + 1 < words.size() ? words[i + 1] : std::string();
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
        // The number must fill the word: for 12x parsing stops before the x, so it is refused, as
        // are 0 and negative ids.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || pid <= 0) {
            err << "Update: --wait takes a process id\n";
            return std::nullopt;
        }
        request.waitFor = pid;
        i += 2;
    }
    if (i >= words.size() || words[i].empty() || words[i] == "--") {
        err << "usage: Update [--wait PID] PROGRAM [-- ARGUMENTS...]\n";
        return std::nullopt;
    }
    request.program = words[i++];
    if (i < words.size()) {
        if (words[i] != "--") {
            err << "Update: not understood: " << words[i] << '\n';
            return std::nullopt;
        }
        // Words after -- are passed on unread, so they may begin with dashes themselves.
        request.programArguments.assign(words.begin() + static_cast<long>(i) + 1, words.end());
    }
    return request;
}

int Run(const Request& request, std::ostream& out, std::ostream& err) {
    // Made absolute since a bare file name has an empty parent_path.
    const fs::path program = fs::absolute(request.program);
    const UpgradePlace place{program.parent_path(), program.stem().string()};
    const fs::path newProgram = place.NewProgram();
    const std::string keptOld = "，原程序保持不变。\n";

    if (request.waitFor && !WaitUntilEnded(*request.waitFor)) {
        err << "Update: 进程 " << *request.waitFor << " 两分钟后仍未结束" << keptOld;
        return 1;
    }
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link is refused here even if it leads to
    // a regular file.
    if (!fs::is_regular_file(fs::symlink_status(newProgram, error))) {
        err << "Update: 没有找到新版程序 " << newProgram.string() << keptOld;
        return 1;
    }
    fs::permissions(newProgram,
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, error);
    if (error) {
        err << "Update: 不能让 " << newProgram.string() << " 可执行：" << Why(error) << keptOld;
        return 1;
    }
    // The old program stays as NAME.old: a hard link costs nothing, a copy where links fail.
    const fs::path backup = BackupOf(program);
    const bool hadProgram = fs::is_regular_file(fs::symlink_status(program, error));
    if (hadProgram) {
        // A hard link cannot be made over an existing name, so an earlier backup goes first; if it
        // could not be removed, the next call fails and sets its own error.
        fs::remove(backup, error);
        // After the rename this second name still leads to the old file's contents.
        fs::create_hard_link(program, backup, error);
        if (error) {
            error.clear();
            fs::copy_file(program, backup, fs::copy_options::overwrite_existing, error);
        }
        if (error) {
            err << "Update: 不能保留原程序的备份 " << backup.string() << "：" << Why(error)
                << keptOld;
            return 1;
        }
    }
    // One rename: the program file is either the old one or the new one, never half of each.
    if (const int failed = platform::RenameOver(newProgram, program)) {
        err << "Update: 不能用 " << newProgram.string() << " 替换 " << program.string() << "："
            << SystemErrorText(failed) << keptOld;
        return 1;
    }
    out << "Update: " << program.string() << " 已更新";
    if (hadProgram) out << "，原程序保存为 " << backup.string();
    out << '\n';
    if (const std::string problem = StartProgram(program, request.programArguments);
        !problem.empty()) {
        err << "Update: 新程序已就位，但" << problem << '\n';
        return 2;
    }
    return 0;
}

}  // namespace hd::updater
