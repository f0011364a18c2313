/*
 * Builds a table of named cases, each with a function that creates one kind of odd file at a path,
 * and describes what stands at a path without following links. A test can take Identity before and
 * after the code it checks and compare the two texts.
 */
#include "test_support/non_regular_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include <cstdint>
#include <fstream>

namespace hd::testing_support {

namespace fs = std::filesystem;

#ifndef _WIN32
namespace {

// A relative target is stored as given and resolved from the link's own folder, so a bare file
// name can point at the link itself or at a missing neighbour.
bool MakeLink(const fs::path& target, const fs::path& path) {
    std::error_code error;
    fs::create_symlink(target, path, error);
    return !error;
}

}  // namespace
#endif

std::vector<SpecialFile> SpecialFiles(long long limit) {
    std::vector<SpecialFile> cases = {
        {"a folder", "是一个文件夹", false,
         [](const fs::path& path) { return fs::create_directory(path); }},
        {"a file over the limit", "文件太大", true,
         [limit](const fs::path& path) {
             // The file must exist before resize_file can extend it. With a limit of 100 it ends
             // at 101 bytes, the smallest size over the limit.
             std::ofstream(path, std::ios::binary).put('x');
             std::error_code error;
             fs::resize_file(path, static_cast<std::uintmax_t>(limit) + 1, error);
             return !error;
         }},
    };
#ifndef _WIN32
    const std::vector<SpecialFile> posix = {
        {"a FIFO", "不是普通文件，而是命名管道", false,
         [](const fs::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
        // The same node as /dev/null; making one takes a privilege a test may not have.
        {"a device node", "不是普通文件，而是设备", false,
         [](const fs::path& path) {
             return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
         }},
        {"a link to /dev/zero", "不是普通文件，而是设备", false,
         [](const fs::path& path) { return MakeLink("/dev/zero", path); }},
        {"a link to /dev/null", "不是普通文件，而是设备", false,
         [](const fs::path& path) { return MakeLink("/dev/null", path); }},
        {"a link to nothing", "是指向不存在的文件的链接", false,
         [](const fs::path& path) { return MakeLink(path.filename().string() + ".none", path); }},
        {"a link to itself", "符号链接层数过多", false,
         [](const fs::path& path) { return MakeLink(path.filename(), path); }},
    };
    cases.insert(cases.end(), posix.begin(), posix.end());
#endif
    return cases;
}

std::string Identity(const fs::path& path) {
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling or looping link is still reported as
    // a link instead of failing.
    const auto status = fs::symlink_status(path, error);
    std::string identity = std::to_string(static_cast<int>(status.type()));
    if (fs::is_symlink(status)) identity += " -> " + fs::read_symlink(path, error).string();
    if (fs::is_regular_file(status)) identity += " " + std::to_string(fs::file_size(path, error));
    return identity;
}

}  // namespace hd::testing_support
